// The player: a kinematic capsule that walks, runs, jumps and crouches, looks with mouse or touch at
// `sensitivity`, takes damage from NPC fire and is dead while `hitPoints` is below 1. A write of `hitPoints`
// is the player's health; nothing else holds it. The use key casts a ray from the camera: when the first
// thing it meets is a collider whose object is tagged "Usable", that object receives "PickUpItem": every
// component on it whose type registers an operation of that name is called.
//
// Keys: W A S D or arrows (the "Horizontal"/"Vertical" axes), Left Shift run, Space jump, C crouch, E use;
// none while the time scale is 0.
#pragma once

#include <memory>

#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace physics {
class CapsuleCollider;
}

namespace kit {

class ShooterPlayer : public engine::Component {
 public:
  float hitPoints = 100;
  float maximumHitPoints = 100;
  float walkSpeed = 4;
  float runSpeed = 7;
  float crouchSpeed = 2;
  float jumpSpeed = 5;
  float gravity = 18;
  float sensitivity = 2;           // degrees of turn per unit of mouse motion
  float touchSensitivity = 0.15f;  // degrees per pixel of a touch's drag on the right half of the screen
  float standHeight = 1.8f;
  float crouchHeight = 1.1f;
  float eyeBelowTop = 0.2f;  // the camera sits this far below the top of the capsule
  float useRange = 3;
  bool readInput = true;
  engine::Handle<engine::GameObject> cameraObject;  // its pitch is the look's; its forward is the aim
  std::shared_ptr<engine::AudioClip> hurtSound;

  bool isDead() const { return hitPoints < 1; }
  bool isGrounded() const { return grounded_; }
  bool isCrouching() const { return crouching_; }
  float pitch() const { return pitch_; }
  float yaw() const { return yaw_; }
  // The movement capsule (the player's collider), null without one.
  physics::CapsuleCollider* capsule() const;

  void Awake() override;
  void Update() override;

  // Hit points down by `amount`, not below 0; nothing happens to a dead player.
  void ApplyDamage(float amount, engine::GameObject* attacker);
  void TakeDamage(float amount) { ApplyDamage(amount, nullptr); }
  // One frame of movement: `move` is the input in local terms (x right, y forward, each -1 to 1).
  void Move(engine::Vec2 move, bool run, bool jump, float dt);
  void Look(float yawDegrees, float pitchDegrees);
  void SetCrouch(bool crouch);
  // The use action; true when a usable object received "PickUpItem".
  bool Use();
  void OnUse() { Use(); }
  void OnJump() { jumpQueued_ = true; }

 private:
  void ReadInput();
  void PlaceCamera();
  engine::Vec3 EyePosition() const;
  engine::Quat AimRotation() const;

  float pitch_ = 0;
  float yaw_ = 0;
  float verticalSpeed_ = 0;
  bool grounded_ = false;
  bool crouching_ = false;
  bool jumpQueued_ = false;
};

// The operation named `message` on every component of `target` that registers one without argument; false
// when none does.
bool SendUseMessage(engine::GameObject& target, const char* message);

}  // namespace kit
