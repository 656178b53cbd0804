// A boundary of the level: when the player ("FPS Player") bumps into it, the out-of-bounds warning shows for
// 3 s of game time. Each bump starts its own wait, and each wait hides the warning when it ends.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class AreaOutOfBound : public engine::Component {
 public:
  static constexpr float kWarningSeconds = 3.0f;

  engine::Handle<engine::GameObject> warningImage;

  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Routine ShowWarning();
};
