// A weapon lying in the world (its collider tagged "Usable", so the use action reaches it; or picked up on
// touch). For a weapon the player does not hold: a full inventory first drops the weapon in hand, then the
// weapon is granted with full ammunition, KitHooks::OnWeaponGranted runs and the weapon is selected. For one
// already held: `ammoAmount` more ammunition, and nothing at all when it is full (the pickup stays).
#pragma once

#include "platform/engine/component.h"

namespace kit {

class ShooterArsenal;

enum class PickupResult { Nothing = 0, Ammunition = 1, NewWeapon = 2 };

class WeaponPickupItem : public engine::Component {
 public:
  int weaponNumber = 2;  // the arsenal slot it stands for
  int ammoAmount = 30;
  bool removeOnUse = true;
  bool pickUpOnTouch = false;  // also when the player's collider enters its trigger

  // The use action's message.
  void PickUpItem();
  void OnTriggerEnter(engine::Component* otherCollider) override;

  PickupResult GiveTo(ShooterArsenal& arsenal);
};

}  // namespace kit
