// Determinism: the same fight (three soldiers against a player who turns, walks and shoots on a fixed
// script) run twice in fresh engines ends with bit-for-bit the same positions and hit points.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Plays one scripted fight twice and compares the results bit by bit. RunFight() builds its own
// engine, physics and hooks, feeds input chosen by frame number alone, and flattens the end state
// into this struct. The values come in fours, x, y, z and hit points, with the player first, so
// index 3 is the player's health. Soldiers follow in the order the engine finds them, which must
// therefore also be the same in both runs.
struct Outcome {
  std::vector<float> values;  // positions, then hit points
  int npcsHurt = 0;
};

Outcome RunFight() {
  RecordingHooks hooks;
  engine::Engine engine;
  kit::RegisterKitTypes(engine.registry());
  physics::PhysicsSystem physics(engine);
  hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { arsenal.GiveWeapon(3); };
  engine.SetService<kit::KitHooks>(&hooks);
  std::string soldiers;
  for (int i = 0; i < 3; ++i) {
    // The soldiers stand at x -6, 0 and 6 and z 20, 23 and 26. Each entry starts with a comma
    // because it follows the crate.
    soldiers +=
        R"(, {"prefab": "prefabs/npc_soldier.json", "name": "Soldier", "rotation": [0, 180, 0], "position": [)" +
        std::to_string(-6 + 6 * i) + ", 0, " + std::to_string(20 + 3 * i) + "]}";
  }
  engine.scenes().AddSceneText("Fight", Arena(R"({"name": "Crate", "position": [2, 1, 8],
      "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]})" +
                                                  soldiers,
                                              R"({"prefab": "prefabs/fps_player.json",
      "overrides": [{"object": "Main Camera/Weapons", "type": "ShooterArsenal", "firstWeapon": 3}]})"));
  // RunFight() returns a value, and GoogleTest's ASSERT macros only work in functions returning
  // void.
  EXPECT_TRUE(engine.scenes().LoadNow("Fight"));
  for (int frame = 0; frame < 60 * 12; ++frame) {
    engine::Input& input = engine.input();
    // Aim a little down at the middle soldier's chest for four seconds, then sweep.
    if (frame == 0) input.InjectAxis("Mouse Y", -0.7f);
    // From frame 240 the aim swings one second one way and one second back; the equal steps cancel
    // out.
    if (frame >= 240) input.InjectAxis("Mouse X", frame % 120 < 60 ? 0.6f : -0.6f);
    input.InjectAxis("Vertical", frame >= 240 && frame < 480 ? 0.5f : 0.0f);
    if (frame % 3 == 0) input.InjectKeyDown(engine::KeyCode::Mouse0);
    if (frame == 400) input.InjectKeyDown(engine::KeyCode::R);
    if (frame == 500) input.InjectKeyDown(engine::KeyCode::G);
    engine.Frame(1.0 / 60);
  }
  Outcome out;
  auto add = [&](engine::Vec3 v) { out.values.insert(out.values.end(), {v.x, v.y, v.z}); };
  auto* player = engine.FindObjectOfType<kit::ShooterPlayer>();
  add(player->transform().position());
  out.values.push_back(player->hitPoints);
  for (kit::NpcDamage* npc : engine.FindObjectsOfType<kit::NpcDamage>()) {
    add(npc->transform().position());
    out.values.push_back(npc->hitPoints);
    out.npcsHurt += npc->hitPoints < npc->maximumHitPoints ? 1 : 0;
  }
  // Taken out while the hooks still exist, so that nothing run during teardown reaches them
  // through the service.
  engine.SetService<kit::KitHooks>(nullptr);
  return out;
}

TEST(KitReplay, SameInputsSameFight) {
  engine::Log::SetEchoToStderr(false);
  const Outcome first = RunFight();
  const Outcome second = RunFight();
  ASSERT_EQ(first.values.size(), 16u) << "the player and three soldiers";
  EXPECT_LT(first.values[3], 100) << "the soldiers fought back";
  EXPECT_GT(first.npcsHurt, 0) << "and the player's fire told";
  for (size_t i = 0; i < first.values.size(); ++i) {
    // Compares bytes because == would treat 0 and -0 as equal, and a NaN as different from itself.
    EXPECT_EQ(std::memcmp(&first.values[i], &second.values[i], sizeof(float)), 0)
        << "value " << i << ": " << first.values[i] << " vs " << second.values[i];
  }
}

}  // namespace
}  // namespace kittest
