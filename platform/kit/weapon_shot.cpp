/*
 * Carries out one shot from a weapon's data and a ShotOrigin. FireHitScan scatters each pellet
 * about the aim, casts its ray and offers the hit to DealDamage. LaunchProjectile creates the
 * prefab and hands the velocity to the arrow or grenade component it finds there. Ammunition and
 * fire rate are not consulted here.
 */
#include "platform/kit/weapon_shot.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kit/arrow_projectile.h"
#include "platform/kit/damage_info.h"
#include "platform/kit/grenade.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/kit_random.h"
#include "platform/kit/object_pool.h"
#include "platform/kit/shooter_weapon.h"
#include "platform/physics/physics_system.h"

namespace kit {
namespace {

// A pellet's direction in the aim's local terms, uniform over the cone's cross-section.
engine::Vec3 Scatter(float spreadDegrees, KitRandom& random) {
  // Returns without drawing from `random`, so weapons without spread leave its sequence untouched.
  if (spreadDegrees <= 0) return {0, 0, 1};
  // The square root evens out the area: a draw of 0.25 gives half the radius, a circle holding a
  // quarter of the area. Without it pellets would bunch in the middle.
  const float radius = std::tan(glm::radians(spreadDegrees)) * std::sqrt(random.Unit());
  const float angle = random.Unit() * 6.2831853f;
  return glm::normalize(engine::Vec3(radius * std::cos(angle), radius * std::sin(angle), 1));
}

}  // namespace

engine::Quat LookRotation(engine::Vec3 direction) {
  // `direction` must not be zero, since normalising it gives no usable vector.
  const engine::Vec3 forward = glm::normalize(direction);
  // An up vector parallel to forward leaves the roll undefined, as for a mark on a flat floor, so
  // steep directions use Z.
  const engine::Vec3 up = std::abs(forward.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
  // glm looks down -Z; turning half way round about up makes +Z the forward.
  return glm::quatLookAt(-forward, up);
}

int FireHitScan(engine::Engine& engine, const ShooterWeapon& weapon, const ShotOrigin& origin,
                KitRandom& random) {
  physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine);
  if (system == nullptr) return 0;
  int hits = 0;
  for (int pellet = 0; pellet < std::max(weapon.pellets, 1); ++pellet) {
    const engine::Vec3 direction = origin.rotation * Scatter(weapon.spread, random);
    auto hit = system->Raycast(origin.position, direction, weapon.range,
                               {.mask = kShotMask, .ignoreRoot = origin.shooter});
    if (!hit) continue;
    ++hits;
    DamageInfo info;
    info.amount = weapon.damage;
    info.attacker = origin.shooter;
    info.attackerPosition =
        origin.shooter != nullptr ? origin.shooter->transform().position() : origin.position;
    info.point = hit->point;
    info.direction = direction;
    // A true result means the damage was taken, so the mark is left to surfaces that take none.
    if (DealDamage(*hit->gameObject, info) || weapon.bulletMarkPrefab.empty()) continue;
    // A mark on the world, held by what was hit so it moves (and is freed) with it.
    SpawnPooled(engine, weapon.bulletMarkPrefab, hit->point + hit->normal * 0.005f,
                LookRotation(-hit->normal), &hit->gameObject->transform());
  }
  return hits;
}

engine::GameObject* LaunchProjectile(engine::Engine& engine, const ShooterWeapon& weapon,
                                     const ShotOrigin& origin) {
  if (weapon.projectilePrefab.empty()) return nullptr;
  const engine::Vec3 forward = origin.rotation * engine::Vec3(0, 0, 1);
  engine::GameObject* projectile =
      engine.Instantiate(weapon.projectilePrefab, origin.position + forward * 0.5f, origin.rotation);
  if (projectile == nullptr) return nullptr;
  if (auto* arrow = projectile->GetComponent<ArrowProjectile>()) {
    arrow->Launch(origin.shooter, forward * weapon.projectileSpeed, weapon.damage);
  } else if (auto* grenade = projectile->GetComponent<Grenade>()) {
    // The extra 2 upwards is added in world terms: a level throw along +Z at speed 30 leaves at
    // (0, 2, 30). The weapon's damage is not passed on here.
    grenade->Throw(origin.shooter, forward * weapon.projectileSpeed + engine::Vec3(0, 2, 0));
  }
  // Also returned when it carries neither component; it then gets no velocity from here.
  return projectile;
}

}  // namespace kit
