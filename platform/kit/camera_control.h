// The kit's camera component on the main camera (tagged "MainCamera"): names the player object it belongs to.
// A camera outside the player's tree follows the player's eye each frame; one below it moves with it anyway.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace kit {

class CameraControl : public engine::Component {
 public:
  engine::Handle<engine::GameObject> playerObj;
  engine::Vec3 eyeOffset{0, 1.6f, 0};  // from the player's position, when following

  void LateUpdate() override;

  // The CameraControl on the active object tagged "MainCamera", or null.
  static CameraControl* Main(const engine::Engine& engine);
};

}  // namespace kit
