// One hit as the kit deals it: how much, who dealt it and from where, and whether an explosion did.
// DealDamage hands it to what was hit: a hit zone (BodyPartDamage) or the player (ShooterPlayer).
#pragma once

#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

namespace kit {

struct DamageInfo {
  float amount = 0;
  engine::GameObject* attacker = nullptr;  // the shooter's root object (the player's, or an NPC's)
  engine::Vec3 attackerPosition{0, 0, 0};  // where the attacker stood when the hit was dealt
  bool isExplosion = false;
  engine::Vec3 point{0, 0, 0};      // where it landed
  engine::Vec3 direction{0, 0, 1};  // which way it travelled
};

// True when `target` took it: a hit zone on it, or the player it belongs to.
bool DealDamage(engine::GameObject& target, const DamageInfo& hit);

// Whether `attacker` is the player's object (or below it).
bool IsPlayer(const engine::GameObject* attacker);

}  // namespace kit
