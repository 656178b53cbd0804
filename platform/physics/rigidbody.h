// A rigid body on a game object: makes the colliders on it dynamic (simulated, with `mass`) or kinematic
// (moved only by code, pushing dynamic bodies), and kinematic any colliders on its children.
#pragma once

#include "platform/engine/component.h"

namespace physics {

class Collider;

class Rigidbody : public engine::Component {
 public:
  float mass = 1.0f;
  bool isKinematic = false;

  void OnEnable() override;
  void OnDisable() override;

  // Switches the motion of its colliders at once (a stuck arrow that starts to fall, say).
  void set_isKinematic(bool kinematic);

  // A dynamic body's velocity; zero, and setting does nothing, while it is kinematic or not in a world.
  engine::Vec3 velocity() const;
  void set_velocity(engine::Vec3 velocity);

 private:
  // Colliders whose motion this body decides, rebuilt when the motion they should have changed.
  void RefreshColliders() const;
  Collider* PrimaryCollider() const;
};

}  // namespace physics
