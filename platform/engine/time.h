// The engine's clocks. Game time is scaled by `timeScale` (0 freezes the world, 1 runs it); unscaled time is
// the real frame clock. The engine advances both in exactly one place, at the start of a frame.
#pragma once

namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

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
  // Negative scales are meaningless; they are taken as 0.
  void set_timeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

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
