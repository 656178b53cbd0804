// One weapon of the arsenal, as data set in its prefab (damage, rate, range, magazine, reserve, reload) plus
// its ammunition and whether the player holds it. The arsenal fires it; this class keeps the numbers right.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/kit/kit_hooks.h"

namespace kit {

enum class WeaponKind {
  HitScan = 0,     // a ray per pellet, damage where it lands
  Melee = 1,       // a short ray; no ammunition
  Projectile = 2,  // launches `projectilePrefab` (an arrow)
  Thrown = 3,      // a grenade: launched from the grenade list, explodes by itself
};

class ShooterWeapon : public engine::Component {
 public:
  std::string weaponName;
  WeaponKind kind = WeaponKind::HitScan;
  float damage = 20;
  float fireRate = 4;  // shots per second
  float range = 100;
  int magazineSize = 12;  // rounds per magazine
  // The most ammunition it carries: the reserve's limit for a magazine weapon, else the whole count's.
  int maxAmmo = 60;
  float reloadTime = 1.5f;  // seconds of game time
  bool reloadByMagazine = true;
  bool automatic = false;  // fires while the trigger is held
  int pellets = 1;
  float spread = 0;  // degrees: a pellet leaves within this angle of the aim
  std::string projectilePrefab;
  float projectileSpeed = 30;
  std::string bulletMarkPrefab;  // left where a shot meets the world
  std::string pickupPrefab;      // dropped when the weapon is given up
  std::shared_ptr<engine::AudioClip> fireSound;
  std::shared_ptr<engine::AudioClip> reloadSound;

  // State. `ammo` and `reserve` start as configured in the prefab.
  bool haveWeapon = false;
  int ammo = 0;         // in the magazine, or the whole count
  int reserve = 0;      // magazine weapons only
  int slotNumber = -1;  // given by the arsenal

  bool usesAmmo() const { return kind != WeaponKind::Melee; }
  bool magazineFed() const { return usesAmmo() && reloadByMagazine; }
  bool IsFull() const;
  // Magazine and reserve (or the count) at their maximum.
  void FillAmmunition();
  // Into the reserve (or the count), up to the maximum; returns what went in.
  int AddAmmunition(int rounds);
  // One round out of the magazine or the count; false when empty.
  bool TakeRound();
  bool CanReload() const { return magazineFed() && ammo < magazineSize && reserve > 0; }
  // Moves rounds from the reserve into the magazine.
  void FinishReload();
  AmmoNumbers Numbers() const;
};

}  // namespace kit
