// Keeps an object (a billboard) facing the way the main camera faces, shifted `OffsetToCamera` along its own
// forward axis from the local position it had at start; the shift never accumulates.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

class CameraBillboard : public engine::Component {
 public:
  float OffsetToCamera = 0;
  engine::Vec3 localStartPosition{0, 0, 0};

  void Start() override;
  void Update() override;

 private:
  engine::GameObject* MainCamera();
  engine::Handle<engine::GameObject>
      camera_;  // looked up again only when it is gone or no longer the main one
};
