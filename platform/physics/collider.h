// Base of the engine-side colliders: a shape on a game object that takes part in the physics world while the
// component is enabled on an active object. How it moves follows its rigid body: none is static, a kinematic
// Rigidbody (or any Rigidbody on a parent) is kinematic, a non-kinematic Rigidbody on the same object is
// dynamic.
#pragma once

#include "platform/engine/component.h"
#include "platform/physics/physics_types.h"

namespace physics {

class Rigidbody;

class Collider : public engine::Component {
 public:
  bool isTrigger = false;        // reports overlaps (OnTriggerEnter), never pushes or blocks
  engine::Vec3 center{0, 0, 0};  // the shape's centre in the object's local space
  int layer = 0;                 // 0 to 31
  int collisionMask = -1;        // layer bits this collider meets; -1 every layer

  void OnEnable() override;
  void OnDisable() override;

  // Applies changed fields (trigger, layer, mask, shape) to the world; per-pair ignores survive.
  void Refresh();
  void set_isTrigger(bool trigger);

  // The Rigidbody that decides the motion: this object's, else the nearest enabled one above it.
  Rigidbody* attachedRigidbody() const;
  Motion DesiredMotion() const;
  Motion motion() const { return motion_; }
  BodyId body() const { return body_; }

  // The shape in world units for the object's accumulated scale.
  virtual Shape ShapeFor(engine::Vec3 lossyScale) const = 0;

 private:
  friend class PhysicsSystem;
  BodyId body_{};
  size_t slot_ = 0;
  Motion motion_ = Motion::Static;
  ShapeType shapeType_ = ShapeType::Box;
};

}  // namespace physics
