// An arrow: flies under gravity by its own ray steps (its kinematic rigid body and trigger box collider push
// nothing), sticks into what it meets below that object and deals its damage there. Freed with its falling
// flag set (rigid body dynamic, collider solid) it drops like any object; tagged "Usable", the use action
// picks it up as one round for the arsenal's first arrow weapon held.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace physics {
class BoxCollider;
class Rigidbody;
}  // namespace physics

namespace kit {

class ArrowProjectile : public engine::Component {
 public:
  float damage = 40;
  float gravity = 9.81f;
  float lifetime = 10;  // a flying arrow that meets nothing is gone after this long
  bool falling = false;

  physics::Rigidbody* rigidbody() const;
  physics::BoxCollider* boxCollider() const;
  bool stuck() const { return stuck_; }

  void Start() override;
  void FixedUpdate() override;

  void Launch(engine::GameObject* shooter, engine::Vec3 velocity, float hitDamage);
  // The use action on a loose or stuck arrow: one round back to the player's arrow weapon (the arrow then
  // gone); nothing while it flies or when that weapon is full or not held.
  void PickUpItem();

 private:
  engine::Handle<engine::GameObject> shooter_;
  engine::Vec3 velocity_{0, 0, 0};
  double expiresAt_ = 0;
  bool stuck_ = false;
};

}  // namespace kit
