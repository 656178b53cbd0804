// A small deterministic random source (splitmix64): the same seed gives the same shots on every machine, so
// headless replays repeat exactly.
#pragma once

#include <cstdint>

namespace kit {

class KitRandom {
 public:
  explicit KitRandom(uint64_t seed = 0x9E3779B97F4A7C15ull) : state_(seed) {}
  void Seed(uint64_t seed) { state_ = seed; }

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); }
  // In [-1, 1).
  float Signed() { return Unit() * 2.0f - 1.0f; }

 private:
  uint64_t state_;
};

}  // namespace kit
