// The chest's animation: a wobble of the chest picture whose playback speed the chest panel sets from its
// bar, so the chest shakes harder the nearer it is to opening. Works on the object's RectTransform.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Lumo::AdModule {

class ChestAnimator : public engine::Component {
 public:
  float speed = 1;         // playback speed; 0 stops the animation where it is
  float amplitude = 6;     // pixels of sideways wobble at the extremes
  float cycleSeconds = 1;  // one wobble at speed 1
  float clipTime() const { return time_; }

  void Awake() override;
  void Update() override;

 private:
  engine::Vec2 rest_{0, 0};  // where the picture sits between wobbles
  float time_ = 0;
};

}  // namespace Lumo::AdModule
