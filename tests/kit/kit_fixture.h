// Shared pieces of the kit tests: an engine over the real assets (the kit's prefabs) with the physics system
// and the kit's types, hooks that record what the kit tells the game, and small fixture arenas.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/body_part_damage.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/kit_types.h"
#include "platform/kit/npc_damage.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/kit/shooter_player.h"
#include "platform/kit/shooter_weapon.h"
#include "platform/minimap/minimap_types.h"
#include "platform/physics/physics_system.h"

namespace kittest {

// What the kit told the game, in order.
class RecordingHooks : public kit::KitHooks {
 public:
  struct Hit {
    kit::BodyPartDamage* zone;
    kit::NpcDamage* npc;
    engine::GameObject* attacker;
    bool isExplosion;
    float distance;
    float damage;
    float hitPointsAfter;
  };
  std::vector<Hit> hits;
  std::vector<std::string> calls;  // "update NPC", "enabled NPC", "arsenal", "granted 3 from 2", ...
  std::vector<kit::AmmoNumbers> labels;
  std::function<void(kit::ShooterArsenal&)> onArsenalStart;
  bool customLabel = false;

  void OnBodyPartHit(const kit::BodyPartHit& h) override {
    hits.push_back({&h.zone, &h.npc, h.attacker, h.isExplosion, h.distance, h.damage, h.hitPointsAfter});
  }
  void OnNpcDamageUpdate(kit::NpcDamage& npc) override {
    calls.push_back("update " + npc.gameObject().name());
  }
  void OnNpcDamageEnabled(kit::NpcDamage& npc) override {
    calls.push_back("enabled " + npc.gameObject().name());
  }
  void OnArsenalStart(kit::ShooterArsenal& arsenal) override {
    calls.push_back("arsenal");
    if (onArsenalStart) onArsenalStart(arsenal);
  }
  void OnWeaponGranted(const kit::WeaponGrant& g) override {
    calls.push_back("granted " + std::to_string(g.newSlot) + " from " + std::to_string(g.heldSlot) +
                    (g.arsenal.currentWeapon == g.heldSlot ? " before the switch" : " after the switch"));
  }
  std::string AmmoLabel(const kit::AmmoNumbers& numbers) override {
    labels.push_back(numbers);
    return customLabel ? "子弹 : " + KitHooks::DefaultAmmoLabel(numbers)
                       : KitHooks::DefaultAmmoLabel(numbers);
  }
  void OnRagdollSwitch(kit::NpcDamage& npc) override {
    calls.push_back("ragdoll " + npc.gameObject().name());
  }
  void OnLegacyAnimationDeath(kit::NpcDamage& npc) override {
    calls.push_back("legacy death " + npc.gameObject().name());
  }
  void OnNpcDeath(kit::NpcDamage& npc) override { calls.push_back("death " + npc.gameObject().name()); }

  // Calls starting with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }
};

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += "\n  " + line;
  return out;
}

class KitTest : public ::testing::Test {
 protected:
  KitTest() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEnabled(true);
    kit::RegisterKitTypes(engine.registry());
    minimap::RegisterMinimapTypes(engine.registry());
    engine.SetService<kit::KitHooks>(&hooks);
    engine::Log::Clear();
  }
  ~KitTest() override { engine.SetService<kit::KitHooks>(nullptr); }

  // Loads a fixture scene at once; every problem the loader reports fails the test.
  void Load(const std::string& json, const std::string& name = "Fixture") {
    engine.scenes().AddSceneText(name, json);
    ASSERT_TRUE(engine.scenes().LoadNow(name)) << Joined(engine::Log::TakeTexts());
    ASSERT_TRUE(engine.scenes().lastProblems().empty()) << Joined(engine.scenes().lastProblems());
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }

  engine::GameObject* At(std::string_view path) const { return engine.FindPath(path, true); }
  template <typename T>
  T* ComponentAt(std::string_view path) const {
    engine::GameObject* object = At(path);
    return object == nullptr ? nullptr : object->GetComponent<T>();
  }

  kit::ShooterArsenal* Arsenal() const {
    return ComponentAt<kit::ShooterArsenal>("FPS Player/Main Camera/Weapons");
  }
  kit::ShooterPlayer* Player() const { return ComponentAt<kit::ShooterPlayer>("FPS Player"); }

  // Error-level log lines since the last call.
  static std::vector<std::string> TakeErrors() {
    std::vector<std::string> out;
    for (auto& line : engine::Log::Take()) {
      if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
  }

  RecordingHooks hooks;  // before the engine: outlives every component that may call it
  engine::Engine engine;
  std::unique_ptr<physics::PhysicsSystem> physics = std::make_unique<physics::PhysicsSystem>(engine);
};

// A floor, the player (not reading input) at the origin facing +z, and what `more` adds.
inline std::string Arena(const std::string& more, const std::string& player = R"(
  {"prefab": "prefabs/fps_player.json", "position": [0, 0, 0],
   "overrides": [{"type": "ShooterPlayer", "readInput": false},
                 {"object": "Main Camera/Weapons", "type": "ShooterArsenal", "readInput": false}]})") {
  return R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},)" +
         player + (more.empty() ? "" : ",") + more + "]}";
}

}  // namespace kittest
