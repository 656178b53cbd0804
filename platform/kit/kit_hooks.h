// The kit's extension points. The game derives from KitHooks, overrides what it needs and installs it with
// engine.SetService<kit::KitHooks>(&hooks); the kit calls it at the moments named below and never knows what
// the game does there. Without an installed object the kit runs on its own defaults.
#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace kit {

class BodyPartDamage;
class NpcDamage;
class ShooterArsenal;
class ShooterWeapon;
class WeaponPickupItem;

// A hit that a body part passed on to its NPC, after the NPC took it.
struct BodyPartHit {
  BodyPartDamage& zone;  // its headShotSound, headShotProduced and ProduceHeadShot() are the game's to use
  NpcDamage& npc;
  engine::GameObject* attacker;  // the player's object
  bool isExplosion;
  float distance;        // from the zone to the attacker's position when the hit was dealt
  float damage;          // what the NPC took: the hit times the zone's multiplier
  float hitPointsAfter;  // the NPC's hit points after the hit
};

// The two numbers of the weapon in hand that the ammunition readout shows.
struct AmmoNumbers {
  bool reloadByMagazine = true;
  int magazine = 0;  // rounds loaded (the whole count when the weapon does not reload by magazine)
  int reserve = 0;   // rounds in reserve (0 when it does not reload by magazine)
  bool operator==(const AmmoNumbers&) const = default;
};

// A pickup that gave the player a weapon not held before.
struct WeaponGrant {
  WeaponPickupItem& pickup;
  ShooterArsenal& arsenal;
  int heldSlot;  // the slot in hand at the moment of the pickup, before the switch to the new weapon
  int newSlot;   // the slot of the weapon granted (selected right after this call)
};

class KitHooks {
 public:
  virtual ~KitHooks() = default;

  // A BodyPartDamage passed on a hit dealt by the player (hits by NPCs reach the NPC with no call).
  virtual void OnBodyPartHit(const BodyPartHit& /*hit*/) {}
  // The first step of every NpcDamage frame, before the kit's own per-frame work; dead NPCs included.
  virtual void OnNpcDamageUpdate(NpcDamage& /*npc*/) {}
  // An NpcDamage was enabled (at creation too).
  virtual void OnNpcDamageEnabled(NpcDamage& /*npc*/) {}
  // The arsenal's start, after its slots are numbered and the grenade weapon granted, before the first weapon
  // is chosen: grant owned weapons here (ShooterArsenal::GiveWeapon).
  virtual void OnArsenalStart(ShooterArsenal& /*arsenal*/) {}
  // A pickup granted a weapon not held yet (after a full inventory dropped one), before it is selected.
  virtual void OnWeaponGranted(const WeaponGrant& /*grant*/) {}
  // The readout's text, each time one of the numbers or the screen width changed.
  virtual std::string AmmoLabel(const AmmoNumbers& numbers) { return DefaultAmmoLabel(numbers); }
  // The kit switched a dying NPC over to its ragdoll (hit zones and held weapon model already off).
  virtual void OnRagdollSwitch(NpcDamage& /*npc*/) {}
  // A legacy-animated NPC died into its ragdoll; its animation is already disabled.
  virtual void OnLegacyAnimationDeath(NpcDamage& /*npc*/) {}
  // An NPC died (ragdoll or dead body); a dead-body NPC is destroyed at the end of this frame.
  virtual void OnNpcDeath(NpcDamage& /*npc*/) {}

  // "12 / 60" for a magazine weapon, "5" otherwise.
  static std::string DefaultAmmoLabel(const AmmoNumbers& numbers);
};

// The engine's installed hooks, or null.
KitHooks* HooksOf(const engine::Engine& engine);

}  // namespace kit
