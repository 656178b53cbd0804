// The game's side of the shooter kit: hit feedback on the HUD, one reward per NPC death, the NPCs' health
// bars, the owned weapons granted at arsenal start, a picked-up weapon saved as owned, the ammunition label,
// and the two debug lines of an NPC's death. Installed once per engine (engine.SetService<kit::KitHooks>);
// reaches the mission controller and the save through their instances and does nothing of the game's when
// they are absent.
#pragma once

#include <string>

#include "platform/kit/kit_hooks.h"

class MissionKitHooks : public kit::KitHooks {
 public:
  static constexpr float kHeadShotRange = 15.0f;
  static constexpr int kFirstSavedSlot = 2;  // bit i of the owned weapons stands for slot i + 2

  void OnBodyPartHit(const kit::BodyPartHit& hit) override;
  void OnNpcDamageUpdate(kit::NpcDamage& npc) override;
  void OnNpcDamageEnabled(kit::NpcDamage& npc) override;
  void OnArsenalStart(kit::ShooterArsenal& arsenal) override;
  void OnWeaponGranted(const kit::WeaponGrant& grant) override;
  std::string AmmoLabel(const kit::AmmoNumbers& numbers) override;
  void OnRagdollSwitch(kit::NpcDamage& npc) override;
  void OnLegacyAnimationDeath(kit::NpcDamage& npc) override;
  void OnNpcDeath(kit::NpcDamage& npc) override;

  // "子弹 : 12 / 60", or "子弹 : 5" for a weapon without magazines.
  static std::string Label(const kit::AmmoNumbers& numbers);

 private:
  // Adds the NPC's reward and kill once, when its hit points are below 1.
  static bool CountKill(kit::NpcDamage& npc);
};
