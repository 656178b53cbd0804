/*
 * Places a camera at the player's eye, after the frame's updates, and finds the main one.
 */
#include "platform/kit/camera_control.h"

#include "platform/engine/engine.h"

namespace kit {

void CameraControl::LateUpdate() {
  engine::GameObject* player = playerObj.get();
  if (player == nullptr) return;
  // A camera anywhere below the player already moves with it, so its own position is kept.
  for (const engine::Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (t == &player->transform()) return;
  }
  transform().SetPosition(player->transform().position() + eyeOffset);
}

CameraControl* CameraControl::Main(const engine::Engine& engine) {
  engine::GameObject* camera = engine.FindWithTag("MainCamera");
  return camera != nullptr ? camera->GetComponent<CameraControl>() : nullptr;
}

}  // namespace kit
