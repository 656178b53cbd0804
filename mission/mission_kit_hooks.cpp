#include "mission/mission_kit_hooks.h"

#include "core/save_manager.h"
#include "mission/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/body_part_damage.h"
#include "platform/kit/npc_damage.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/minimap/minimap_pin.h"

namespace {

bool IsHeadShotKill(const kit::BodyPartHit& hit) {
  return hit.zone.headShotSound != nullptr && !hit.zone.headShotProduced && hit.hitPointsAfter <= 0 &&
         hit.distance < MissionKitHooks::kHeadShotRange && !hit.isExplosion;
}

}  // namespace

void MissionKitHooks::OnBodyPartHit(const kit::BodyPartHit& hit) {
  GameManager* game = GameManager::Instance.get();
  if (IsHeadShotKill(hit)) {
    hit.zone.ProduceHeadShot();
    if (game != nullptr) game->ShowShotStatus();
  } else if (game != nullptr) {
    game->BodyShotStatus();
  }
}

bool MissionKitHooks::CountKill(kit::NpcDamage& npc) {
  if (npc.hitPoints >= 1 || npc.isGameWin) return false;
  npc.isGameWin = true;
  if (GameManager* game = GameManager::Instance.get()) {
    game->currentReward += GameManager::kRewardPerKill;
    game->enemyKilled += 1;
  }
  return true;
}

void MissionKitHooks::OnNpcDamageUpdate(kit::NpcDamage& npc) {
  if (CountKill(npc)) return;
  if (engine::Slider* bar = npc.healthSlider.get()) bar->set_value(npc.hitPoints);
}

void MissionKitHooks::OnNpcDamageEnabled(kit::NpcDamage& npc) {
  npc.healthSlider = npc.gameObject().GetComponentInChildren<engine::Slider>();
}

void MissionKitHooks::OnRagdollSwitch(kit::NpcDamage& /*npc*/) { engine::Log::Error("关闭敌人掉落武器"); }

void MissionKitHooks::OnLegacyAnimationDeath(kit::NpcDamage& /*npc*/) { engine::Log::Error("敌人死亡"); }

void MissionKitHooks::OnNpcDeath(kit::NpcDamage& npc) {
  // Counted at the death as well as in the NPC's frame step: an NPC replaced by its dead body is gone at the
  // end of this frame, maybe before its step ran, and a win checked earlier in the next frame must already
  // see the last kill's reward.
  CountKill(npc);
  // The minimap shows the soldiers still standing; a ragdoll stays in the scene, so its pin goes off here.
  if (auto* pin = npc.GetComponent<minimap::MinimapPin>()) pin->set_enabled(false);
}

void MissionKitHooks::OnArsenalStart(kit::ShooterArsenal& arsenal) {
  SaveManager* save = SaveManager::Instance.get();
  if (save == nullptr) return;
  const int weapons = arsenal.WeaponComponentCount();
  for (int i = 0; i < weapons; ++i) {
    if (save->isWeaponOwned(i) && arsenal.WeaponAt(i + kFirstSavedSlot) != nullptr) {
      arsenal.GiveWeapon(i + kFirstSavedSlot);
    }
  }
}

void MissionKitHooks::OnWeaponGranted(const kit::WeaponGrant& grant) {
  SaveManager* save = SaveManager::Instance.get();
  // Slots below the first saved one are not the save's to own.
  if (save == nullptr || grant.newSlot < kFirstSavedSlot) return;
  save->UnlockWeapon(grant.newSlot - kFirstSavedSlot);
  save->Save();
}

std::string MissionKitHooks::AmmoLabel(const kit::AmmoNumbers& numbers) { return Label(numbers); }

std::string MissionKitHooks::Label(const kit::AmmoNumbers& numbers) {
  return "子弹 : " + kit::KitHooks::DefaultAmmoLabel(numbers);
}
