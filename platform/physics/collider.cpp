/*
 * Enters the collider into the physics system while it is enabled, and derives its motion from the
 * nearest usable Rigidbody at or above it. Refresh calls Attach without a Detach, so Attach must
 * accept a collider it already holds.
 */
#include "platform/physics/collider.h"

#include "platform/engine/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace physics {
namespace {

bool Counts(const Rigidbody* body) { return body != nullptr && body->alive() && body->enabled(); }

}  // namespace

void Collider::OnEnable() {
  if (PhysicsSystem* system = PhysicsSystem::Of(engine())) system->Attach(*this);
}

void Collider::OnDisable() {
  if (PhysicsSystem* system = PhysicsSystem::Of(engine())) system->Detach(*this);
  // Cleared even when there is no physics system, so body() keeps no old id.
  body_ = {};
}

void Collider::Refresh() {
  if (!isActiveAndEnabled()) return;
  if (PhysicsSystem* system = PhysicsSystem::Of(engine())) system->Attach(*this);
}

void Collider::set_isTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
  for (const engine::Transform* t = &transform(); t != nullptr; t = t->parent()) {
    // A disabled or dead body does not end the search, so one on a parent can take over.
    if (auto* body = t->gameObject().GetComponent<Rigidbody>(); Counts(body)) return body;
  }
  return nullptr;
}

Motion Collider::DesiredMotion() const {
  Rigidbody* body = attachedRigidbody();
  if (body == nullptr) return Motion::Static;
  // Only a body on the collider's own object simulates it; below a body a collider follows its parent.
  if (&body->gameObject() != &gameObject() || body->isKinematic) return Motion::Kinematic;
  return Motion::Dynamic;
}

}  // namespace physics
