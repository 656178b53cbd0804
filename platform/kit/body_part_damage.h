// A hit zone on an NPC's body (tagged "Flesh", on the hit-zone layer): passes each hit on to its NPC. A hit
// by the player reaches the NPC times `damageMultiplier` and is then reported to KitHooks::OnBodyPartHit; a
// hit by anyone else reaches it unchanged, unreported. `headShotProduced` is cleared each time the zone is
// enabled.
#pragma once

#include <memory>

#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace kit {

class NpcDamage;
struct DamageInfo;

class BodyPartDamage : public engine::Component {
 public:
  float damageMultiplier = 1;
  std::shared_ptr<engine::AudioClip> headShotSound;  // none: this zone never makes a head-shot
  bool headShotProduced = false;
  engine::Handle<NpcDamage> npc;  // the nearest NpcDamage above when not set

  void Awake() override;
  void OnEnable() override;

  void ApplyDamage(const DamageInfo& hit);
  // Plays the head-shot sound (through the NPC's audio source) and marks the zone as having produced one.
  void ProduceHeadShot();
};

}  // namespace kit
