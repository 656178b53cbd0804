/*
 * Deals a killing blow to the living, active NPCs, through the same hit path as a real shot so
 * that hooks run as usual.
 */
#include "platform/kit/kit_commands.h"

#include "platform/engine/engine.h"
#include "platform/kit/body_part_damage.h"
#include "platform/kit/damage_info.h"
#include "platform/kit/npc_damage.h"
#include "platform/kit/shooter_player.h"

namespace kit {

int KillNpcs(engine::Engine& engine, bool byPlayer, std::string& error) {
  std::vector<NpcDamage*> npcs;
  for (NpcDamage* npc : engine.FindObjectsOfType<NpcDamage>()) {
    if (!npc->isDead() && npc->isActiveAndEnabled()) npcs.push_back(npc);
  }
  engine::GameObject* player = nullptr;
  // With no NPCs left no player is needed, and the result is 0.
  if (byPlayer && !npcs.empty()) {
    auto* shooter = engine.FindObjectOfType<ShooterPlayer>();
    if (shooter == nullptr) {
      error = "no active ShooterPlayer to shoot as";
      return -1;
    }
    player = &shooter->gameObject();
  }
  int hit = 0;
  for (NpcDamage* npc : npcs) {
    // Hooks run by an earlier hit may have killed this one.
    if (npc->isDead()) continue;
    DamageInfo lethal;
    // Enough for any multiplier a zone may have.
    lethal.amount = (std::max(npc->hitPoints, 1.0f) + 1.0f) * 1000.0f;
    lethal.attacker = player;
    if (!byPlayer) {
      // The last other NPC in the list becomes the attacker; a lone NPC is its own, so the
      // attacker is never null below.
      for (NpcDamage* other : npcs) {
        if (other != npc) lethal.attacker = &other->gameObject();
      }
      if (lethal.attacker == nullptr) lethal.attacker = &npc->gameObject();
    }
    lethal.attackerPosition = lethal.attacker->transform().position();
    lethal.point = npc->transform().position();
    BodyPartDamage* zone = npc->gameObject().GetComponentInChildren<BodyPartDamage>();
    if (zone != nullptr) {
      zone->ApplyDamage(lethal);
    } else {
      npc->ApplyDamage(lethal);
    }
    ++hit;
  }
  return hit;
}

}  // namespace kit
