// Physics plus kit per engine frame in an arena (a floor and 40 walls) with N soldier prefabs patrolling,
// looking for, chasing and shooting a player who walks a circle; blind soldiers that only patrol; and the
// same objects with the kit and physics left out, so the difference is what they cost. Figures and the rerun
// command: docs/PERFORMANCE.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/kit_types.h"
#include "platform/kit/npc_brain.h"
#include "platform/kit/npc_damage.h"
#include "platform/kit/shooter_player.h"
#include "platform/physics/physics_system.h"

namespace {

constexpr float kArenaHalf = 40;

float Random(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

std::string Vec(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

std::string Box(const std::string& name, float x, float y, float z, float sx, float sy, float sz) {
  return R"({"name": ")" + name + R"(", "position": )" + Vec(x, y, z) +
         R"(, "components": [{"type": "BoxCollider", "size": )" + Vec(sx, sy, sz) + "}]},";
}

enum class Variant {
  Fight,   // soldiers see, chase and shoot the player
  Patrol,  // soldiers blind (sight range 0): they only walk their two waypoints
  Bare,    // the same object trees, prefab instances expanded, with no component at all and no physics
};

// A scene node with every prefab instance replaced by the prefab's own tree (the instance's name, place and
// active switch kept), and every component dropped, down to the leaves.
nlohmann::json Bare(const nlohmann::json& node) {
  nlohmann::json out = node;
  if (node.contains("prefab")) {
    std::ifstream file(std::string(DOSSIER_ASSETS_DIR) + "/" + node.at("prefab").get<std::string>());
    out = nlohmann::json::parse(file);
    for (const char* key : {"name", "position", "rotation", "active"}) {
      if (node.contains(key)) out[key] = node.at(key);
    }
  }
  out.erase("components");
  out.erase("overrides");
  if (out.contains("children")) {
    for (auto& child : out.at("children")) child = Bare(child);
  }
  return out;
}

// The arena scene for a variant.
std::string ArenaScene(int npcs, Variant variant) {
  std::string objects = Box("Floor", 0, -0.5f, 0, 2 * kArenaHalf, 1, 2 * kArenaHalf);
  for (int side = 0; side < 4; ++side) {
    const float s = side < 2 ? -kArenaHalf : kArenaHalf;
    objects += side % 2 ? Box("Side" + std::to_string(side), s, 1.5f, 0, 0.4f, 3, 2 * kArenaHalf)
                        : Box("Side" + std::to_string(side), 0, 1.5f, s, 2 * kArenaHalf, 3, 0.4f);
  }
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      const bool across = (i + j) % 2 != 0;
      objects += Box("Wall" + std::to_string(6 * i + j), -30.0f + 12 * i, 1.5f, -30.0f + 12 * j,
                     across ? 6 : 0.4f, 3, across ? 0.4f : 6);
    }
  }
  objects += R"({"prefab": "prefabs/fps_player.json", "position": [12, 0, 0], "overrides": [
      {"type": "ShooterPlayer", "readInput": false, "hitPoints": 1e9},
      {"object": "Main Camera/Weapons", "type": "ShooterArsenal", "readInput": false}]})";
  uint32_t seed = 12345u;
  for (int n = 0; n < npcs; ++n) {
    const float x = (Random(seed) - 0.5f) * 2 * (kArenaHalf - 3),
                z = (Random(seed) - 0.5f) * 2 * (kArenaHalf - 3);
    const std::string a = "WP" + std::to_string(n) + "a", b = "WP" + std::to_string(n) + "b";
    objects += R"(, {"name": ")" + a + R"(", "position": )" + Vec(x, 0, z) + "}";
    objects += R"(, {"name": ")" + b + R"(", "position": )" + Vec(x + 5, 0, z + 3) + "}";
    objects += R"(, {"prefab": "prefabs/npc_soldier.json", "name": "Soldier)" + std::to_string(n) +
               R"(", "position": )" + Vec(x, 0, z) + R"(, "rotation": )" + Vec(0, 37.0f * n, 0) +
               R"(, "overrides": [{"type": "NpcBrain", )" +
               (variant == Variant::Patrol ? R"("sightRange": 0, )" : "") + R"("waypoints": [")" + a +
               R"(", ")" + b + R"("]}]})";
  }
  std::string scene = R"({"objects": [)" + objects + "]}";
  if (variant != Variant::Bare) return scene;
  nlohmann::json bare = nlohmann::json::parse(scene);
  for (auto& object : bare.at("objects")) object = Bare(object);
  return bare.dump();
}

class ArenaRun {
 public:
  ArenaRun(int npcs, Variant variant)
      : physics_(variant != Variant::Bare ? std::make_unique<physics::PhysicsSystem>(engine_) : nullptr) {
    engine::Log::SetEchoToStderr(false);
    kit::RegisterKitTypes(engine_.registry());
    engine_.scenes().AddSceneText("Arena", ArenaScene(npcs, variant));
    engine_.scenes().LoadNow("Arena");
    player_ = engine_.FindObjectOfType<kit::ShooterPlayer>();
  }

  void Frame() {
    ++frame_;
    if (player_ != nullptr) {
      // Walks a circle of about 6 m radius; the soldiers that see it chase and shoot.
      player_->Look(0.6f, 0);
      player_->Move({0, 1}, false, false, 1.0f / 60);
    }
    engine_.Frame(1.0 / 60);
  }

  // Objects in the scene, so the bare variant shows it builds the same trees.
  int Objects() const {
    int count = 0;
    auto below = [&count](auto& self, const engine::Transform& t) -> void {
      ++count;
      for (const engine::Transform* child : t.children()) self(self, *child);
    };
    for (const engine::GameObject* root : engine_.RootObjects()) below(below, root->transform());
    return count;
  }

  // Every soldier's place, turn and state, and the player's place and hit points, exactly (hex floats): two
  // builds that print the same after the same frames simulate the same.
  void Trace() const {
    auto vec = [](engine::Vec3 v) { std::printf(" %a %a %a", v.x, v.y, v.z); };
    for (auto* brain : engine_.FindObjectsOfType<kit::NpcBrain>()) {
      const engine::Transform& t = brain->transform();
      const engine::Quat r = t.rotation();
      std::printf("%s %d", brain->gameObject().name().c_str(), static_cast<int>(brain->state()));
      vec(t.position());
      std::printf(" %a %a %a %a\n", r.w, r.x, r.y, r.z);
    }
    if (player_ != nullptr) {
      std::printf("player");
      vec(player_->transform().position());
      std::printf(" %a\n", player_->hitPoints);
    }
  }

  int Busy() const {
    int busy = 0;
    for (auto* brain : engine_.FindObjectsOfType<kit::NpcBrain>())
      busy += brain->state() != kit::NpcState::Patrol;
    return busy;
  }

 private:
  engine::Engine engine_;
  std::unique_ptr<physics::PhysicsSystem> physics_;
  kit::ShooterPlayer* player_ = nullptr;
  long frame_ = 0;
};

// Frames 240 to 2240 of a fight, again and again: a run of fixed time plays four times as many frames at 50
// soldiers as at 200, and a fight's later frames cost less than its first (fewer soldiers still searching),
// so without starting over the counts would be timed over different stretches of it.
constexpr int kSettleFrames = 240, kTimedFrames = 2000;

std::unique_ptr<ArenaRun> SettledArena(int npcs, Variant variant) {
  auto arena = std::make_unique<ArenaRun>(npcs, variant);
  for (int i = 0; i < kSettleFrames; ++i) arena->Frame();  // NPCs spread, some start chasing
  return arena;
}

void Run(benchmark::State& state, Variant variant) {
  const int npcs = static_cast<int>(state.range(0));
  auto arena = SettledArena(npcs, variant);
  int timed = 0;
  for (auto _ : state) {
    if (timed++ == kTimedFrames) {
      state.PauseTiming();
      arena.reset();  // the old engine goes before the new one is built
      arena = SettledArena(npcs, variant);
      timed = 1;
      state.ResumeTiming();
    }
    arena->Frame();
  }
  if (variant != Variant::Bare) state.counters["chasing"] = arena->Busy();
  state.counters["objects"] = arena->Objects();
}

void BM_KitArenaFight(benchmark::State& state) { Run(state, Variant::Fight); }
void BM_KitArenaPatrol(benchmark::State& state) { Run(state, Variant::Patrol); }
void BM_ArenaWithoutKit(benchmark::State& state) { Run(state, Variant::Bare); }

BENCHMARK(BM_KitArenaFight)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitArenaPatrol)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaWithoutKit)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

// `kit_bench --trace=FRAMES [fight|patrol] [NPCS]` prints the fighting and the blind arena of 50 and 200
// soldiers (or the one named) after that many frames (see ArenaRun::Trace) instead of timing them.
int main(int argc, char** argv) {
  constexpr const char* kTrace = "--trace=";
  if (argc >= 2 && std::strncmp(argv[1], kTrace, std::strlen(kTrace)) == 0) {
    const long frames = std::atol(argv[1] + std::strlen(kTrace));
    const std::string only = argc >= 3 ? argv[2] : "";
    const int onlyNpcs = argc >= 4 ? std::atoi(argv[3]) : 0;
    for (const Variant variant : {Variant::Fight, Variant::Patrol}) {
      const char* name = variant == Variant::Fight ? "fight" : "patrol";
      for (const int npcs : {50, 200}) {
        if ((!only.empty() && only != name) || (onlyNpcs != 0 && onlyNpcs != npcs)) continue;
        std::printf("%s %d\n", name, npcs);
        ArenaRun arena(npcs, variant);
        for (long i = 0; i < frames; ++i) arena.Frame();
        arena.Trace();
      }
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
