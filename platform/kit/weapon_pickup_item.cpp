/*
 * The use message and the trigger touch each look up an arsenal and end in GiveTo, which either
 * tops up a held weapon or grants a new one. The object is destroyed only after something was
 * taken, and only with `removeOnUse` set.
 */
#include "platform/kit/weapon_pickup_item.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/kit/shooter_player.h"
#include "platform/kit/shooter_weapon.h"

namespace kit {

void WeaponPickupItem::PickUpItem() {
  if (auto* arsenal = engine().FindObjectOfType<ShooterArsenal>()) GiveTo(*arsenal);
}

void WeaponPickupItem::OnTriggerEnter(engine::Component* otherCollider) {
  if (!pickUpOnTouch || otherCollider == nullptr) return;
  auto* player = otherCollider->gameObject().GetComponentInParent<ShooterPlayer>();
  if (player == nullptr || player->isDead()) return;
  if (auto* arsenal = player->gameObject().GetComponentInChildren<ShooterArsenal>()) GiveTo(*arsenal);
}

PickupResult WeaponPickupItem::GiveTo(ShooterArsenal& arsenal) {
  ShooterWeapon* weapon = arsenal.WeaponAt(weaponNumber);
  if (weapon == nullptr) {
    engine::Log::Warning(gameObject().path() + ": the arsenal has no weapon in slot " +
                         std::to_string(weaponNumber));
    return PickupResult::Nothing;
  }
  PickupResult result = PickupResult::Nothing;
  if (weapon->haveWeapon) {
    if (weapon->AddAmmunition(ammoAmount) == 0) return PickupResult::Nothing;
    result = PickupResult::Ammunition;
  } else {
    if (arsenal.HeldCount() >= arsenal.maxWeapons) arsenal.DropWeapon(arsenal.currentWeapon);
    // Read after the drop, which may have put another weapon in hand, and before SelectWeapon
    // changes it, so the hook learns both the previous and the new slot.
    const int heldSlot = arsenal.currentWeapon;
    // Must precede SelectWeapon, which takes only a held weapon.
    arsenal.GiveWeapon(weaponNumber);
    if (KitHooks* hooks = HooksOf(engine())) hooks->OnWeaponGranted({*this, arsenal, heldSlot, weaponNumber});
    arsenal.SelectWeapon(weaponNumber);
    result = PickupResult::NewWeapon;
  }
  if (removeOnUse) engine().Destroy(gameObject());
  return result;
}

}  // namespace kit
