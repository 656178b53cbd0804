/*
 * Routes a hit to whatever can take it and tells whether an attacker is the player.
 */
#include "platform/kit/damage_info.h"

#include "platform/engine/game_object.h"
#include "platform/kit/body_part_damage.h"
#include "platform/kit/shooter_player.h"

namespace kit {

bool DealDamage(engine::GameObject& target, const DamageInfo& hit) {
  // A zone must be on the target itself and comes first; the player is also sought among its
  // parents.
  if (auto* zone = target.GetComponent<BodyPartDamage>()) {
    zone->ApplyDamage(hit);
    return true;
  }
  if (auto* player = target.GetComponentInParent<ShooterPlayer>()) {
    player->ApplyDamage(hit.amount, hit.attacker);
    return true;
  }
  return false;
}

bool IsPlayer(const engine::GameObject* attacker) {
  return attacker != nullptr && attacker->GetComponentInParent<ShooterPlayer>() != nullptr;
}

}  // namespace kit
