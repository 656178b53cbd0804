/*
 * Takes hits off an NPC's hit points and carries out its death once, telling the game's hooks
 * along the way. ApplyDamage stores the hit before testing for death, because the ragdoll push and
 * the hooks read it from lastHit_. Die sets dead_ first, so further hits return at once.
 */
#include "platform/kit/npc_damage.h"

#include "platform/engine/engine.h"
#include "platform/kit/body_part_damage.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/npc_brain.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace kit {

void NpcDamage::OnEnable() {
  if (KitHooks* hooks = HooksOf(engine())) hooks->OnNpcDamageEnabled(*this);
}

void NpcDamage::Update() {
  // The game's step comes first, so it sees this frame's hits before anything of the kit's moves on.
  if (KitHooks* hooks = HooksOf(engine())) hooks->OnNpcDamageUpdate(*this);
}

void NpcDamage::ApplyDamage(const DamageInfo& hit) {
  if (dead_) return;
  lastHit_ = hit;
  hitPoints -= hit.amount;
  if (NpcBrain* brain = GetComponent<NpcBrain>()) brain->OnDamaged(hit);
  if (hitPoints < 1) Die();
}

void NpcDamage::Die() {
  dead_ = true;
  SwitchHitZones(false);
  NpcBrain* brain = GetComponent<NpcBrain>();
  if (brain != nullptr) brain->Stop();
  // The movement capsule no longer blocks anyone.
  for (auto* collider : gameObject().GetComponents<physics::Collider>()) collider->set_enabled(false);
  KitHooks* hooks = HooksOf(engine());
  if (deathMode == DeathMode::Ragdoll) {
    // The ragdoll switch comes before the death animation, so hooks hear OnRagdollSwitch first,
    // then OnLegacyAnimationDeath if it applies, and OnNpcDeath last.
    SwitchToRagdoll();
    if (brain != nullptr) brain->PlayDeath(*this);
    if (hooks != nullptr) hooks->OnNpcDeath(*this);
    return;
  }
  if (!deadBodyPrefab.empty()) {
    engine().Instantiate(deadBodyPrefab, transform().position(), transform().rotation());
  }
  // Called before Destroy so that the hook still has the NPC to read.
  if (hooks != nullptr) hooks->OnNpcDeath(*this);
  engine().Destroy(gameObject());
}

void NpcDamage::SwitchHitZones(bool on) {
  for (BodyPartDamage* zone : gameObject().GetComponentsInChildren<BodyPartDamage>(true)) {
    // A zone on the NPC's own object is left alone, since deactivating that would switch off the
    // whole NPC, this component included.
    if (&zone->gameObject() != &gameObject()) zone->gameObject().SetActive(on);
  }
}

void NpcDamage::SwitchToRagdoll() {
  if (engine::GameObject* weapon = heldWeapon.get()) weapon->SetActive(false);
  if (engine::GameObject* body = ragdoll.get()) {
    body->SetActive(true);
    if (auto* rigidbody = body->GetComponent<physics::Rigidbody>())
      rigidbody->set_velocity(lastHit_.direction * ragdollPush);
  }
  if (KitHooks* hooks = HooksOf(engine())) hooks->OnRagdollSwitch(*this);
}

void NpcDamage::OnMonsterDie() {
  if (NpcBrain* brain = GetComponent<NpcBrain>()) brain->StopSecondaryAnimation();
}

}  // namespace kit
