/*
 * Turns input into a turn of the body, a tilt of the camera and moves of the capsule. Update runs
 * ReadInput, or a Move without input when `readInput` is off. Within a frame the look comes before
 * the step, so walking follows the new heading at once. `yaw_` and `pitch_` hold the look: Awake
 * reads the placed heading once, and from then on Look writes both out to the transforms. The
 * crouch state sets capsule height, camera height and walking speed together, and Use passes what
 * the aim meets to SendUseMessage.
 */
#include "platform/kit/shooter_player.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/kit/kit_layers.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_system.h"

namespace kit {
namespace {

// Degrees. Stopping short of 90 keeps the view from tipping over past straight up or down.
constexpr float kMaxPitch = 85;

// Yaw(90) turns forward (0, 0, 1) into (1, 0, 0).
engine::Quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0)); }
// A positive angle tips +Z towards -Y, so a growing pitch looks down.
engine::Quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vec3(1, 0, 0)); }

}  // namespace

physics::CapsuleCollider* ShooterPlayer::capsule() const { return GetComponent<physics::CapsuleCollider>(); }

void ShooterPlayer::Awake() {
  if (!cameraObject) {
    if (engine::Transform* camera = transform().Find("Main Camera")) cameraObject = &camera->gameObject();
  }
  // Without this the first Look would snap a player placed at another heading round to near 0.
  yaw_ = engine::ToEulerDegrees(transform().localRotation).y;
  // The collider's own height replaces the configured one, so standing up again restores the size
  // it was placed with.
  if (physics::CapsuleCollider* body = capsule()) standHeight = body->height;
  PlaceCamera();
}

void ShooterPlayer::Update() {
  if (isDead()) return;
  if (readInput) {
    ReadInput();
  } else {
    // Gravity, landing and a jump queued by OnJump still need their step when no keys are read.
    Move({0, 0}, false, false, engine().time().deltaTime());
  }
}

void ShooterPlayer::ReadInput() {
  // A frozen world (pause, tutorial, dialogs) takes no look, no steps and no use: the touches are the UI's.
  if (engine().time().timeScale() == 0) return;
  const engine::Input& input = engine().input();
  float turn = input.GetAxis("Mouse X") * sensitivity;
  // Negated because a positive pitch looks down.
  float tilt = -input.GetAxis("Mouse Y") * sensitivity;
  const float half = static_cast<float>(engine().backend().Width()) * 0.5f;
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch touch = input.GetTouch(i);
    // The right half of the screen looks; the left half is the game's movement pad.
    if (touch.phase != engine::Touch::Phase::Moved || touch.position.x < half) continue;
    turn += touch.deltaPosition.x * touchSensitivity;
    tilt -= touch.deltaPosition.y * touchSensitivity;
  }
  // Mouse motion and drags are distances, not rates, so neither is multiplied by the frame time.
  Look(turn, tilt);
  if (input.GetKeyDown(engine::KeyCode::C)) SetCrouch(!crouching_);
  const engine::Vec2 move(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
  Move(move, input.GetKey(engine::KeyCode::LeftShift), input.GetKeyDown(engine::KeyCode::Space),
       engine().time().deltaTime());
  if (input.GetKeyDown(engine::KeyCode::E)) Use();
}

void ShooterPlayer::Look(float yawDegrees, float pitchDegrees) {
  // Keeps the angle small however long the player spins: 350 + 20 becomes 10, and -350 - 20
  // becomes -10.
  yaw_ = std::fmod(yaw_ + yawDegrees, 360.0f);
  pitch_ = std::clamp(pitch_ + pitchDegrees, -kMaxPitch, kMaxPitch);
  transform().localRotation = Yaw(yaw_);
  if (engine::GameObject* camera = cameraObject.get()) camera->transform().localRotation = Pitch(pitch_);
}

void ShooterPlayer::Move(engine::Vec2 move, bool run, bool jump, float dt) {
  // Written as !(dt > 0) so that a NaN is turned away along with zero and negative steps.
  if (isDead() || !(dt > 0)) return;
  // A diagonal (1, 1) has length 1.41 and would walk faster; shorter input is kept, so a
  // half-pushed stick walks slowly.
  if (glm::length(move) > 1) move = glm::normalize(move);
  const float speed = crouching_ ? crouchSpeed : (run ? runSpeed : walkSpeed);
  engine::Vec3 delta = Yaw(yaw_) * engine::Vec3(move.x, 0, move.y) * speed * dt;
  // `grounded_` is the result of the previous Move. The queue is cleared just below either way, so
  // a jump asked for in the air or while crouching is dropped, not saved for the landing.
  if ((jump || jumpQueued_) && grounded_ && !crouching_) verticalSpeed_ = jumpSpeed;
  jumpQueued_ = false;
  physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine());
  physics::CapsuleCollider* body = capsule();
  if (system == nullptr || body == nullptr) {
    // No world to stand on: walk on the spot's level.
    transform().SetPosition(transform().position() + delta);
    grounded_ = true;
    return;
  }
  // Applied on the ground too: at rest with dt 0.02 the speed becomes -0.36 and delta.y -0.0072, a
  // small push down that meets the floor again.
  verticalSpeed_ -= gravity * dt;
  delta.y = verticalSpeed_ * dt;
  const physics::CapsuleMove moved = system->MoveCapsule(*body, delta);
  grounded_ = moved.grounded;
  // Otherwise the speed would build up while standing, and stepping off a ledge would start as a
  // fast fall.
  if (grounded_ && verticalSpeed_ < 0) verticalSpeed_ = 0;
  // A head against a ceiling ends the rise.
  if (verticalSpeed_ > 0 && moved.moved.y < delta.y * 0.5f) verticalSpeed_ = 0;
}

void ShooterPlayer::SetCrouch(bool crouch) {
  physics::CapsuleCollider* body = capsule();
  if (crouch == crouching_ || body == nullptr) return;
  if (!crouch) {
    // Standing up needs the room above.
    physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine());
    // Starts 0.05 below the crouched top, so a ceiling resting right on it is still met. With the
    // default heights the ray runs from 1.05 to 1.8.
    const engine::Vec3 top = transform().position() + engine::Vec3(0, crouchHeight - 0.05f, 0);
    if (system != nullptr &&
        system->Raycast(top, {0, 1, 0}, standHeight - crouchHeight + 0.05f,
                        {.mask = physics::LayerBit(kWorldLayer), .ignoreRoot = &gameObject()}))
      return;
  }
  crouching_ = crouch;
  body->height = crouch ? crouchHeight : standHeight;
  // Half the height keeps the capsule's bottom at the object's origin: a height of 1.1 is centred
  // at 0.55 and spans 0 to 1.1.
  body->center.y = body->height * 0.5f;
  body->Refresh();
  PlaceCamera();
}

void ShooterPlayer::PlaceCamera() {
  engine::GameObject* camera = cameraObject.get();
  if (camera == nullptr) return;
  const float height = crouching_ ? crouchHeight : standHeight;
  camera->transform().localPosition.y = height - eyeBelowTop;
}

engine::Vec3 ShooterPlayer::EyePosition() const {
  if (engine::GameObject* camera = cameraObject.get()) return camera->transform().position();
  return transform().position() + engine::Vec3(0, standHeight - eyeBelowTop, 0);
}

engine::Quat ShooterPlayer::AimRotation() const {
  if (engine::GameObject* camera = cameraObject.get()) return camera->transform().rotation();
  return transform().rotation();
}

void ShooterPlayer::ApplyDamage(float amount, engine::GameObject* /*attacker*/) {
  // A negative amount would otherwise heal.
  if (isDead() || !(amount > 0)) return;
  hitPoints = std::max(0.0f, hitPoints - amount);
  if (hurtSound) {
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(hurtSound);
  }
}

bool ShooterPlayer::Use() {
  physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine());
  if (system == nullptr || isDead()) return false;
  const engine::Vec3 forward = AimRotation() * engine::Vec3(0, 0, 1);
  // Triggers are included because a usable object's collider may be one. The loop relies on the
  // hits running from near to far.
  const auto hits = system->RaycastAll(EyePosition(), forward, useRange,
                                       {.includeTriggers = true, .ignoreRoot = &gameObject()});
  for (const physics::RaycastHit& hit : hits) {
    const bool usable = hit.gameObject->CompareTag("Usable");
    // Trigger volumes (zones, sensors) let the ray through; anything solid ends it.
    if (hit.collider->isTrigger && !usable) continue;
    return usable && SendUseMessage(*hit.gameObject, "PickUpItem");
  }
  return false;
}

bool SendUseMessage(engine::GameObject& target, const char* message) {
  bool delivered = false;
  auto components = target.components();
  for (auto& c : components) {
    const engine::OperationInfo* op = c->type() != nullptr ? c->type()->FindOperation(message) : nullptr;
    // An operation with an argument is skipped, as the call below passes null. The alive check
    // matters because a handler run earlier in this loop may have destroyed a later component.
    if (op == nullptr || op->takesArgument || !c->alive()) continue;
    delivered = true;
    target.engine().Guarded(message, c.get(), [&] { op->call(*c, nullptr); });
  }
  return delivered;
}

}  // namespace kit
