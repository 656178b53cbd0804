/*
 * Runs a grenade from throw to blast. Throw or Start arms the fuse, Update watches it, and Explode
 * gathers the targets in reach before it deals any damage.
 */
#include "platform/kit/grenade.h"

#include <algorithm>
#include <map>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/kit/body_part_damage.h"
#include "platform/kit/damage_info.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/npc_damage.h"
#include "platform/kit/shooter_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace kit {

void Grenade::Start() {
  // Throw may have run before Start, and its fuse must not be restarted.
  if (!armed_) {
    armed_ = true;
    explodeAt_ = engine().time().timeAsDouble() + fuseTime;
  }
}

void Grenade::Throw(engine::GameObject* thrower, engine::Vec3 velocity) {
  thrower_ = thrower;
  // Kept for the blast, in case the thrower no longer exists by then.
  thrownFrom_ = thrower != nullptr ? thrower->transform().position() : transform().position();
  armed_ = true;
  explodeAt_ = engine().time().timeAsDouble() + fuseTime;
  physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine());
  auto* own = GetComponent<physics::Collider>();
  if (system != nullptr && own != nullptr && thrower != nullptr) {
    // All the thrower's colliders are excluded, so the grenade does not bounce off the one who
    // throws it.
    for (auto* other : thrower->GetComponentsInChildren<physics::Collider>())
      system->IgnoreCollision(*own, *other);
  }
  if (auto* body = GetComponent<physics::Rigidbody>()) body->set_velocity(velocity);
}

void Grenade::Update() {
  if (armed_ && !exploded_ && engine().time().timeAsDouble() >= explodeAt_) Explode();
}

int Grenade::Explode() {
  // Update and a direct call can both ask for the blast; only the first counts and later ones
  // return 0.
  if (exploded_) return 0;
  exploded_ = true;
  const engine::Vec3 center = transform().position();
  if (explosionSound) {
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(explosionSound);
  }
  engine().Destroy(gameObject());
  physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine());
  // Without a physics system the grenade still goes, but reaches nobody.
  if (system == nullptr) return 0;
  // Each NPC once, through its zone nearest the blast; each player once.
  std::map<NpcDamage*, std::pair<float, BodyPartDamage*>> npcs;
  std::vector<ShooterPlayer*> players;
  for (physics::Collider* collider :
       system->OverlapSphere(center, radius, {.mask = kBlastMask, .includeTriggers = true})) {
    engine::GameObject& object = collider->gameObject();
    if (auto* zone = object.GetComponent<BodyPartDamage>(); zone != nullptr && zone->npc) {
      const float d = glm::length(object.transform().position() - center);
      auto [it, fresh] = npcs.try_emplace(zone->npc.get(), d, zone);
      // Zones of one NPC at 3 and 2 from the centre leave the one at 2.
      if (!fresh && d < it->second.first) it->second = {d, zone};
    } else if (auto* player = object.GetComponentInParent<ShooterPlayer>();
               player != nullptr && std::find(players.begin(), players.end(), player) == players.end()) {
      players.push_back(player);
    }
  }
  DamageInfo hit;
  hit.attacker = thrower_.get();
  hit.attackerPosition = thrower_ ? thrower_->transform().position() : thrownFrom_;
  hit.isExplosion = true;
  hit.point = center;
  // With damage 150 and radius 6, a distance of 3 deals 75. The clamp matters because a collider
  // can touch the sphere while its object's position lies outside.
  auto falloff = [&](float d) { return damage * std::clamp(1.0f - d / radius, 0.0f, 1.0f); };
  // In id order of the NPC objects, so replays deal the same hits in the same order.
  std::vector<std::pair<NpcDamage*, std::pair<float, BodyPartDamage*>>> ordered(npcs.begin(), npcs.end());
  // The map is ordered by pointer, which can differ from run to run.
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return a.first->instanceId() < b.first->instanceId(); });
  for (auto& [npc, nearest] : ordered) {
    hit.amount = falloff(nearest.first);
    // The small lift keeps normalize from getting a zero vector when a zone sits exactly at the
    // centre.
    hit.direction =
        glm::normalize(nearest.second->transform().position() - center + engine::Vec3(0, 1e-3f, 0));
    nearest.second->ApplyDamage(hit);
  }
  for (ShooterPlayer* player : players) {
    hit.amount = falloff(glm::length(player->transform().position() - center));
    player->ApplyDamage(hit.amount, hit.attacker);
  }
  // Targets whose damage fell to 0 are counted too.
  return static_cast<int>(ordered.size() + players.size());
}

}  // namespace kit
