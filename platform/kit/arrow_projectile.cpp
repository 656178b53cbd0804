/*
 * Flies an arrow by casting a ray along each fixed step. Launch sets its course, FixedUpdate moves
 * it until it hits or expires, and PickUpItem turns a landed one back into ammunition.
 */
#include "platform/kit/arrow_projectile.h"

#include "platform/engine/engine.h"
#include "platform/kit/damage_info.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/kit/shooter_weapon.h"
#include "platform/kit/weapon_shot.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace kit {

physics::Rigidbody* ArrowProjectile::rigidbody() const { return GetComponent<physics::Rigidbody>(); }
physics::BoxCollider* ArrowProjectile::boxCollider() const { return GetComponent<physics::BoxCollider>(); }

// An arrow that is never launched expires too; Launch starts the time afresh.
void ArrowProjectile::Start() { expiresAt_ = engine().time().timeAsDouble() + lifetime; }

void ArrowProjectile::Launch(engine::GameObject* shooter, engine::Vec3 velocity, float hitDamage) {
  shooter_ = shooter;
  velocity_ = velocity;
  damage = hitDamage;
  expiresAt_ = engine().time().timeAsDouble() + lifetime;
}

void ArrowProjectile::FixedUpdate() {
  // A stuck or falling arrow leaves here before the expiry test, so lifetime ends only a flying
  // one.
  if (falling || stuck_) return;
  const double now = engine().time().timeAsDouble();
  if (now >= expiresAt_) {
    engine().Destroy(gameObject());
    return;
  }
  const float dt = engine().time().fixedDeltaTime();
  // Speed changes before the move: with gravity 9.81 and a 0.02 s step, y drops by 0.1962 each
  // step.
  velocity_.y -= gravity * dt;
  const engine::Vec3 step = velocity_ * dt;
  const float length = glm::length(step);
  // A zero step has no direction, and the divisions by length below need one.
  if (length <= 0) return;
  physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine());
  // Without a physics system nothing is hit and the arrow flies on until it expires.
  auto hit = system != nullptr ? system->Raycast(transform().position(), step, length,
                                                 {.mask = kShotMask, .ignoreRoot = shooter_.get()})
                               : std::nullopt;
  transform().SetRotation(LookRotation(step));
  if (!hit) {
    transform().SetPosition(transform().position() + step);
    return;
  }
  // Its tip a little into the surface, held by what it hit.
  stuck_ = true;
  transform().SetPosition(hit->point + step / length * 0.1f);
  transform().SetParent(&hit->gameObject->transform(), true);
  DamageInfo info;
  info.amount = damage;
  info.attacker = shooter_.get();
  // A shooter that is gone leaves the arrow's own position as the source.
  info.attackerPosition = shooter_ ? shooter_->transform().position() : transform().position();
  info.point = hit->point;
  info.direction = step / length;
  DealDamage(*hit->gameObject, info);
}

void ArrowProjectile::PickUpItem() {
  if (!falling && !stuck_) return;
  auto* arsenal = engine().FindObjectOfType<ShooterArsenal>();
  for (int slot = 0; arsenal != nullptr && slot < arsenal->slotCount(); ++slot) {
    ShooterWeapon* weapon = arsenal->WeaponAt(slot);
    // The first held projectile weapon decides alone; if it is full, later slots are not tried.
    if (weapon == nullptr || !weapon->haveWeapon || weapon->kind != WeaponKind::Projectile) continue;
    // A full quiver leaves the arrow where it lies.
    if (weapon->AddAmmunition(1) > 0) engine().Destroy(gameObject());
    return;
  }
}

}  // namespace kit
