// The layer index's box query and ray walk against a plain scan of what it was told: bodies on one or two
// layers, big and small (a floor wider than most queries reach), inserted, moved far and near, resized,
// removed, queried with masks and boxes of every size and now and then a ray; the answer each time the same
// slots, in slot order (the ray: each slot whose bounds it enters, once).
#include "platform/physics/layer_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

namespace physics {
namespace {

constexpr float kMargin = 0.2f;  // the index's padding

// A body's padded bounds as the index keeps them: padded anew whenever the body leaves them.
struct Known {
  uint32_t layers;
  glm::vec3 min, max;
  void Take(glm::vec3 lo, glm::vec3 hi) {
    if (glm::all(glm::lessThanEqual(min, lo)) && glm::all(glm::greaterThanEqual(max, hi))) return;
    min = lo - kMargin;
    max = hi + kMargin;
  }
};

class Random {
 public:
  float Between(float lo, float hi) {
    seed_ = seed_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Between(0, 1) * static_cast<float>(n)) % n; }

 private:
  uint32_t seed_ = 99u;
};

glm::vec3 Point(Random& r, float half) {
  return {r.Between(-half, half), r.Between(-2, 4), r.Between(-half, half)};
}

bool Meets(const Known& k, glm::vec3 lo, glm::vec3 hi) {
  return glm::all(glm::lessThanEqual(k.min, hi)) && glm::all(glm::greaterThanEqual(k.max, lo));
}

// The slab test on the bounds, with the index's arithmetic, so both round alike.
bool RayEnters(const Known& k, glm::vec3 origin, glm::vec3 inverse, float reach) {
  float lo = 0.0f;
  float hi = reach;
  for (int i = 0; i < 3; ++i) {
    float t1 = (k.min[i] - origin[i]) * inverse[i];
    float t2 = (k.max[i] - origin[i]) * inverse[i];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) return false;
  }
  return true;
}

TEST(LayerIndex, BoxQueriesFindWhatAPlainScanFinds) {
  LayerIndex index;
  Random r;
  std::map<uint32_t, Known> known;
  std::map<uint32_t, std::pair<glm::vec3, glm::vec3>> last;  // bounds as last given
  std::vector<uint32_t> found;
  auto place = [&] {
    const glm::vec3 at = Point(r, 60);
    const bool floor = r.Below(20) == 0;
    const glm::vec3 half = floor ? glm::vec3(r.Between(10, 50), 0.5f, r.Between(10, 50))
                                 : glm::vec3(r.Between(0.1f, 4), r.Between(0.1f, 2), r.Between(0.1f, 4));
    return std::pair(at - half, at + half);
  };
  for (int round = 0; round < 4000; ++round) {
    const uint32_t slot = r.Below(300);
    auto it = known.find(slot);
    const uint32_t action = r.Below(10);
    if (it == known.end()) {
      const uint32_t layers = (1u << r.Below(4)) | (r.Below(4) == 0 ? 1u << r.Below(4) : 0u);
      const auto [lo, hi] = place();
      index.Insert(slot, layers, lo, hi);
      last[slot] = {lo, hi};
      known[slot] = {layers, lo - kMargin, hi + kMargin};
    } else if (action == 0) {
      index.Remove(slot);
      known.erase(it);
    } else {
      // Mostly small steps, as walkers take; now and then a jump across the arena or a change of size.
      const glm::vec3 step =
          action < 8 ? glm::vec3(r.Between(-0.3f, 0.3f), 0, r.Between(-0.3f, 0.3f)) : glm::vec3(0);
      const auto [lo, hi] =
          action < 8 ? std::pair(last[slot].first + step, last[slot].second + step) : place();
      last[slot] = {lo, hi};
      index.Update(slot, lo, hi);
      it->second.Take(lo, hi);
    }
    const uint32_t mask = 1u + r.Below(15);
    const glm::vec3 center = Point(r, 70);
    const glm::vec3 reach = r.Below(30) == 0 ? glm::vec3(r.Between(50, 500)) : glm::vec3(r.Between(0, 3));
    index.QueryBox(mask, center - reach, center + reach, found);
    std::vector<uint32_t> expected;
    for (const auto& [s, k] : known) {
      if ((k.layers & mask) && Meets(k, center - reach, center + reach)) expected.push_back(s);
    }
    ASSERT_EQ(found, expected) << "round " << round;
    if (round % 7 != 0) continue;
    // Many moves and box queries between two rays: the trees must have caught up with every one.
    const glm::vec3 origin = Point(r, 70);
    const glm::vec3 direction = glm::normalize(Point(r, 1) - glm::vec3(0, 1, 0) + glm::vec3(0, 0.01f, 0));
    const float distance = r.Between(5, 150);
    glm::vec3 inverse;
    for (int i = 0; i < 3; ++i) inverse[i] = direction[i] == 0.0f ? 1e30f : 1.0f / direction[i];
    std::vector<uint32_t> entered;
    index.TraceRay(mask, origin, direction, distance, [&](uint32_t s, float reach) {
      entered.push_back(s);
      return reach;
    });
    std::sort(entered.begin(), entered.end());
    expected.clear();
    for (const auto& [s, k] : known) {
      if ((k.layers & mask) && RayEnters(k, origin, inverse, distance)) expected.push_back(s);
    }
    ASSERT_EQ(entered, expected) << "ray in round " << round;
  }
}

}  // namespace
}  // namespace physics
