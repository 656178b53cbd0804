#include "mission/camera_billboard.h"

#include "platform/engine/engine.h"

void CameraBillboard::Start() { localStartPosition = transform().localPosition; }

void CameraBillboard::Update() {
  engine::GameObject* camera = MainCamera();
  if (camera == nullptr) return;
  // Looking at the point one unit ahead along the camera's forward, with the camera's up, is taking the
  // camera's own rotation.
  transform().SetRotation(camera->transform().rotation());
  transform().localPosition = localStartPosition;
  transform().SetPosition(transform().position() + transform().forward() * OffsetToCamera);
}

engine::GameObject* CameraBillboard::MainCamera() {
  engine::GameObject* camera = camera_.get();
  if (camera == nullptr || !camera->activeInHierarchy() || !camera->CompareTag("MainCamera")) {
    camera_ = camera = engine().FindWithTag("MainCamera");
  }
  return camera;
}
