/*
 * Keeps one weapon's round counts: a magazine weapon spends `ammo` and refills it from `reserve`,
 * any other uses `ammo` as its whole count, and melee needs none.
 */
#include "platform/kit/shooter_weapon.h"

#include <algorithm>

namespace kit {

bool ShooterWeapon::IsFull() const {
  if (!usesAmmo()) return true;
  if (!reloadByMagazine) return ammo >= maxAmmo;
  return ammo >= magazineSize && reserve >= maxAmmo;
}

void ShooterWeapon::FillAmmunition() {
  if (!usesAmmo()) return;
  if (reloadByMagazine) {
    ammo = magazineSize;
    reserve = maxAmmo;
  } else {
    ammo = maxAmmo;
  }
}

int ShooterWeapon::AddAmmunition(int rounds) {
  if (!usesAmmo() || rounds <= 0) return 0;
  int& pool = reloadByMagazine ? reserve : ammo;
  // With 50 of 60 held, an offer of 30 adds 10.
  const int added = std::clamp(maxAmmo - pool, 0, rounds);
  pool += added;
  return added;
}

bool ShooterWeapon::TakeRound() {
  if (!usesAmmo()) return true;
  if (ammo <= 0) return false;
  --ammo;
  return true;
}

void ShooterWeapon::FinishReload() {
  // With 5 of 12 loaded and 4 in reserve, 4 move, leaving 9 and 0.
  const int moved = std::clamp(magazineSize - ammo, 0, reserve);
  ammo += moved;
  reserve -= moved;
}

AmmoNumbers ShooterWeapon::Numbers() const {
  if (!magazineFed()) return {false, usesAmmo() ? ammo : 0, 0};
  return {true, ammo, reserve};
}

}  // namespace kit
