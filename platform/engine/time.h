// The engine's clocks. Game time is scaled by `timeScale` (0 freezes the world, 1 runs it); unscaled time is
// the real frame clock. The engine advances both in exactly one place, at the start of a frame.
#pragma once

#include <algorithm>

namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // Past this a frame's game time outruns the fixed steps a frame may catch up many times over.
  static constexpr float kMaxTimeScale = 100;

  float time() const { return static_cast<float>(time_); }
  double timeAsDouble() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  long frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  float timeScale() const { return timeScale_; }
  // Negative scales and NaN are meaningless; they are taken as 0. Larger ones stop at kMaxTimeScale.
  void set_timeScale(float scale) { timeScale_ = scale > 0 ? std::min(scale, kMaxTimeScale) : 0; }

 private:
  friend class Engine;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  long frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
