/*
 * Passes hits on a body zone to its NPC, scaling and reporting only those the player dealt.
 * ProduceHeadShot is separate: the zone does not call it itself.
 */
#include "platform/kit/body_part_damage.h"

#include <glm/geometric.hpp>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/damage_info.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/npc_damage.h"

namespace kit {

void BodyPartDamage::Awake() {
  if (!npc) npc = gameObject().GetComponentInParent<NpcDamage>();
}

void BodyPartDamage::OnEnable() { headShotProduced = false; }

void BodyPartDamage::ApplyDamage(const DamageInfo& hit) {
  NpcDamage* target = npc.get();
  if (target == nullptr) {
    engine::Log::Warning("BodyPartDamage on " + gameObject().path() + " has no NpcDamage to pass the hit to");
    return;
  }
  if (!IsPlayer(hit.attacker)) {
    target->ApplyDamage(hit);
    return;
  }
  // The hit is const, so a copy is scaled: 40 with a multiplier of 2 reaches the NPC as 80.
  DamageInfo scaled = hit;
  scaled.amount = hit.amount * damageMultiplier;
  target->ApplyDamage(scaled);
  // The report comes after the damage, so its last value is what the NPC has left.
  if (KitHooks* hooks = HooksOf(engine())) {
    const float distance = glm::length(transform().position() - hit.attackerPosition);
    hooks->OnBodyPartHit(
        {*this, *target, hit.attacker, hit.isExplosion, distance, scaled.amount, target->hitPoints});
  }
}

void BodyPartDamage::ProduceHeadShot() {
  // The flag is set even when there is no sound or no source to play it.
  headShotProduced = true;
  if (!headShotSound) return;
  NpcDamage* target = npc.get();
  engine::AudioSource* source = target != nullptr ? target->GetComponent<engine::AudioSource>() : nullptr;
  if (source == nullptr) source = GetComponent<engine::AudioSource>();
  if (source != nullptr) source->PlayOneShot(headShotSound);
}

}  // namespace kit
