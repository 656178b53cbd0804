// An NPC's health and death. Below 1 hit point it dies: its hit zones are switched off at once (a dead NPC
// leaves no active object tagged "Flesh"), its brain stops, and it either switches to its ragdoll (held
// weapon model off, KitHooks::OnRagdollSwitch) or is replaced by `deadBodyPrefab` and destroyed at the end
// of the frame. `isGameWin` and `healthSlider` belong to the game's hooks; the kit never
// reads them.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/slider.h"
#include "platform/kit/damage_info.h"

namespace kit {

enum class DeathMode { Ragdoll = 0, DeadBody = 1 };

class NpcDamage : public engine::Component {
 public:
  float hitPoints = 100;
  float maximumHitPoints = 100;
  DeathMode deathMode = DeathMode::Ragdoll;
  std::string deadBodyPrefab;
  engine::Handle<engine::GameObject> heldWeapon;  // the weapon model in its hands
  engine::Handle<engine::GameObject> ragdoll;     // inactive until death: the falling body
  float ragdollPush = 3;                          // speed the killing hit gives the ragdoll

  // The game's.
  bool isGameWin = false;
  engine::Handle<engine::Slider> healthSlider;

  bool isDead() const { return dead_; }
  const DamageInfo& lastHit() const { return lastHit_; }

  void OnEnable() override;
  void Update() override;

  // Takes the hit as given (multipliers are the body part's business).
  void ApplyDamage(const DamageInfo& hit);
  // Stops the secondary animation started at death and disables it (invoked 2 s after a ragdoll death).
  void OnMonsterDie();

 private:
  void Die();
  void SwitchHitZones(bool on);
  void SwitchToRagdoll();

  bool dead_ = false;
  DamageInfo lastHit_;
};

}  // namespace kit
