/*
 * Describes four component types to the registry through names and member pointers. The collider
 * base is registered first because the three shapes need its result, while the rigidbody is
 * registered on its own and takes nothing from it.
 */
#include "platform/physics/physics_component_types.h"

#include "platform/engine/type_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace physics {

void RegisterPhysicsTypes(engine::TypeRegistry& registry) {
  // The shapes below each hand this info to Inherit, so what colliders have in common belongs here
  // and only the dimensions are listed per shape.
  const auto& collider = registry.Register<Collider>("Collider")
                             .Field("isTrigger", &Collider::isTrigger)
                             .Field("center", &Collider::center)
                             .Field("layer", &Collider::layer)
                             .Field("collisionMask", &Collider::collisionMask)
                             .Operation("Refresh", &Collider::Refresh)
                             .info();
  registry.Register<BoxCollider>("BoxCollider").Inherit(collider).Field("size", &BoxCollider::size);
  registry.Register<SphereCollider>("SphereCollider")
      .Inherit(collider)
      .Field("radius", &SphereCollider::radius);
  registry.Register<CapsuleCollider>("CapsuleCollider")
      .Inherit(collider)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height);
  registry.Register<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace physics
