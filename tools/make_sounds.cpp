// Writes the game's synthesised sounds as 16-bit PCM mono WAV files: the button click, the mission-start
// shot, the ~2 s mission loop and the 4 s menu theme. Usage: make_sounds OUTPUT_DIR (the repo keeps them in
// assets/sounds).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;  // -1 to 1

// Our own generator, so every run writes the same bytes on every platform.
class Noise {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2 - 1;
  }

 private:
  std::uint64_t state_ = 0x5eed;
};

Samples Render(double seconds, const std::function<double(double t)>& wave) {
  Samples out(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < out.size(); ++i) out[i] = wave(static_cast<double>(i) / kRate);
  return out;
}

// A short, bright tick: a 2.4 kHz tone dying within a few milliseconds.
Samples Click() {
  return Render(0.03, [](double t) { return 0.8 * std::exp(-t * 220) * std::sin(kTwoPi * 2400 * t); });
}

// A noise burst with a low thump under it, decaying over a third of a second.
Samples Shot() {
  Noise noise;
  double low = 0;
  return Render(0.35, [&](double t) {
    low += 0.25 * (noise.Next() - low);  // darker noise for the body of the blast
    double crack = noise.Next() * std::exp(-t * 40);
    double body = low * std::exp(-t * 9);
    double thump = std::sin(kTwoPi * 70 * t) * std::exp(-t * 14);
    return std::clamp(0.5 * crack + 0.9 * body + 0.6 * thump, -1.0, 1.0);
  });
}

// A tense drone that loops seamlessly: every partial completes whole cycles in the 2 s, and the pulse
// repeats four times.
Samples MissionLoop() {
  constexpr double kLength = 2.0;
  return Render(kLength, [](double t) {
    double drone = 0.30 * std::sin(kTwoPi * 55 * t) + 0.18 * std::sin(kTwoPi * 82.5 * t) +
                   0.10 * std::sin(kTwoPi * 110 * t + 0.5 * std::sin(kTwoPi * 0.5 * t));
    double beat = std::fmod(t, kLength / 4);
    double pulse = 0.35 * std::exp(-beat * 18) * std::sin(kTwoPi * 110 * t);
    return drone + pulse;
  });
}

// The menu's calm theme: four soft chords of a second each, every chord fading in and out within its own
// second, so the loop joins without a click.
Samples MenuMusic() {
  static constexpr double kChords[4][3] = {
      {220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 246.94, 293.66}, {164.81, 207.65, 246.94}};
  return Render(4.0, [](double t) {
    const int chord = static_cast<int>(t) % 4;
    const double local = t - std::floor(t);
    const double envelope = std::sin(std::numbers::pi * local);
    double sum = 0;
    for (double f : kChords[chord]) sum += std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t);
    return 0.16 * envelope * sum;
  });
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

bool WriteWav(const std::filesystem::path& file, const Samples& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, kRate, 4);
  PutLe(out, kRate * 2, 4);  // bytes per second
  PutLe(out, 2, 2);          // bytes per frame
  PutLe(out, 16, 2);         // bits per sample
  out += "data";
  PutLe(out, dataBytes, 4);
  for (double s : samples) {
    auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    PutLe(out, static_cast<std::uint16_t>(value), 2);
  }
  std::ofstream stream(file, std::ios::binary);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = WriteWav(dir / "click.wav", Click()) && WriteWav(dir / "shot.wav", Shot()) &&
            WriteWav(dir / "mission_loop.wav", MissionLoop()) &&
            WriteWav(dir / "menu_music.wav", MenuMusic());
  if (!ok) {
    std::fprintf(stderr, "cannot write the sounds into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
