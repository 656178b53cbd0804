// What a weapon does when it goes off: rays for hit-scan and melee weapons (damage where they land, a bullet
// mark on the world) and the launch of a projectile prefab (arrows, grenades).
#pragma once

#include "platform/engine/math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace kit {

class KitRandom;
class ShooterWeapon;

struct ShotOrigin {
  engine::GameObject* shooter = nullptr;  // its object tree is never hit by its own shot
  engine::Vec3 position{0, 0, 0};
  engine::Quat rotation{1, 0, 0, 0};  // the aim: forward is +Z
};

// One shot: every pellet's ray within the weapon's spread; returns how many pellets hit something.
int FireHitScan(engine::Engine& engine, const ShooterWeapon& weapon, const ShotOrigin& origin,
                KitRandom& random);

// The weapon's projectile, launched along the aim at its speed; null when the prefab is missing.
engine::GameObject* LaunchProjectile(engine::Engine& engine, const ShooterWeapon& weapon,
                                     const ShotOrigin& origin);

// A rotation whose forward (+Z) points along `direction`.
engine::Quat LookRotation(engine::Vec3 direction);

}  // namespace kit
