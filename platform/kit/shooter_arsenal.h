// The player's weapon inventory: weapon slots numbered 0, 1, 2, ... in `weaponOrder` order, the weapon in
// hand
// (`currentWeapon`), switching, firing, magazines with reload, reserve ammunition, and a grenade list whose
// first entry is the grenade weapon. Reads the fire (Mouse0), reload (R), grenade (G) and switch (Q, 1 to 9)
// keys when `readInput` is set, except while the time scale is 0.
//
// Start, in this order: the slots are numbered; the grenade weapon is granted with `extraGrenadesAtStart`
// over its configured ammunition; KitHooks::OnArsenalStart (the game grants the weapons it owns); then
// `firstWeapon` is selected if held, else slot 2 if held, else the lowest held slot.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/kit/kit_random.h"
#include "platform/kit/weapon_shot.h"

namespace kit {

class ShooterWeapon;

class ShooterArsenal : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> weaponOrder;   // slot i is entry i
  std::vector<engine::Handle<engine::GameObject>> grenadeOrder;  // the first one is the grenade weapon
  int firstWeapon = 2;
  int maxWeapons = 9;  // held at most; a pickup beyond drops the weapon in hand
  int extraGrenadesAtStart = 3;
  bool readInput = true;
  int seed = 1;  // pellet spread

  int currentWeapon = 0;  // the slot in hand

  void Start() override;
  void Update() override;

  int slotCount() const { return static_cast<int>(weaponOrder.size()); }
  // Null for a slot number outside the list or a slot without a weapon.
  ShooterWeapon* WeaponAt(int slot) const;
  ShooterWeapon* CurrentWeapon() const { return WeaponAt(currentWeapon); }
  ShooterWeapon* GrenadeWeapon() const { return grenade_.get(); }
  // Every weapon component under the arsenal's object, active or not (the grenade's included).
  int WeaponComponentCount() const;
  int HeldCount() const;

  // The grenade weapon's remaining ammunition; 0 without one.
  int GetGrenadeAmount() const;

  // Takes the slot's weapon in hand: only a held weapon; a reload in progress is abandoned.
  bool SelectWeapon(int slot);
  void NextWeapon();
  void PreviousWeapon();
  // The slot's weapon becomes held, with full ammunition. Does not select it.
  bool GiveWeapon(int slot);
  // Gives up the slot's weapon, leaving its pickup in front of the player; another held one is taken in hand.
  void DropWeapon(int slot);

  // One shot of the weapon in hand, if it is ready; an empty magazine starts a reload instead.
  bool Fire();
  bool Reload();
  bool ThrowGrenade();
  bool isReloading() const { return reloading_; }

  // Operation forms for scenes and the scenario driver.
  void OnFire() { Fire(); }
  void OnReload() { Reload(); }
  void OnThrowGrenade() { ThrowGrenade(); }
  void OnSelectWeapon(int slot) { SelectWeapon(slot); }

 private:
  void NumberSlots();
  void SelectStartWeapon();
  void ShowOnly(int slot);
  void ReadInput();
  void Step(int direction);
  ShotOrigin Aim() const;
  engine::GameObject* Shooter() const;
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip) const;

  engine::Handle<ShooterWeapon> grenade_;
  KitRandom random_;
  bool reloading_ = false;
  double reloadDone_ = 0;
  double nextShot_ = 0;
  double nextThrow_ = 0;
};

}  // namespace kit
