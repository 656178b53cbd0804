/*
 * Turns a change of enabled state or isKinematic into rebuilt colliders, and passes velocity
 * through to the physics system by way of the collider on the same object. No velocity is stored
 * here.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace physics {

void Rigidbody::OnEnable() { RefreshColliders(); }
void Rigidbody::OnDisable() { RefreshColliders(); }

void Rigidbody::set_isKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  // Stored before the refresh, so the colliders are checked against the new state.
  isKinematic = kinematic;
  RefreshColliders();
}

void Rigidbody::RefreshColliders() const {
  for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(false)) {
    // Rebuilt only when the motion it should have changed: a scene's body waking after its colliders
    // costs nothing.
    if (collider->body() && collider->motion() != collider->DesiredMotion()) collider->Refresh();
  }
}

// Looks on this object only, not on its children. A collider whose current motion is not Dynamic
// counts as none, which makes velocity() zero and set_velocity() do nothing.
Collider* Rigidbody::PrimaryCollider() const {
  Collider* collider = gameObject().GetComponent<Collider>();
  return collider != nullptr && collider->motion() == Motion::Dynamic ? collider : nullptr;
}

engine::Vec3 Rigidbody::velocity() const {
  PhysicsSystem* system = PhysicsSystem::Of(engine());
  Collider* collider = PrimaryCollider();
  return system != nullptr && collider != nullptr ? system->Velocity(*collider) : engine::Vec3(0);
}

void Rigidbody::set_velocity(engine::Vec3 v) {
  PhysicsSystem* system = PhysicsSystem::Of(engine());
  if (Collider* collider = PrimaryCollider(); system != nullptr && collider != nullptr)
    system->SetVelocity(*collider, v);
}

}  // namespace physics
