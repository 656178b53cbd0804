// Physics cost per frame in an arena (a floor and 40 walls) with N kinematic NPC capsules, three trigger
// zones each, a moving player and one sight ray per NPC per frame. Figures and the rerun command:
// docs/PERFORMANCE.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <vector>

#include "platform/physics/physics_world.h"

namespace {

using physics::BodyDesc;
using physics::BodyId;
using physics::Motion;
using physics::Pose;
using physics::Shape;

constexpr uint32_t kWorldLayer = 1;
constexpr uint32_t kPlayerLayer = 2;
constexpr uint32_t kNpcLayer = 4;
constexpr uint32_t kHitZoneLayer = 8;
constexpr uint32_t kLevelZoneLayer = 16;
constexpr float kStep = 0.02f;  // the engine's fixed step; the benchmark runs one per frame
constexpr float kArenaHalf = 40.0f;

// How the NPCs move and where their three trigger zones are.
enum class Mode { Teleported, Walking, LevelZones };

BodyDesc Box(glm::vec3 position, glm::vec3 half) {
  BodyDesc desc;
  desc.shape = Shape::Box(half);
  desc.position = position;
  desc.layer = kWorldLayer;
  return desc;
}

BodyDesc Capsule(glm::vec3 position, uint32_t layer, uint32_t mask) {
  BodyDesc desc;
  desc.shape = Shape::Capsule(0.4f, 1.8f);
  desc.motion = Motion::Kinematic;
  desc.position = position;
  desc.layer = layer;
  desc.mask = mask;
  return desc;
}

// Head, chest and legs hit zones that follow the NPC and are met only by the player.
struct HitZone {
  Shape shape;
  float height;
};
const HitZone kHitZones[3] = {{Shape::Sphere(0.2f), 0.7f},
                              {Shape::Box({0.3f, 0.3f, 0.2f}), 0.2f},
                              {Shape::Box({0.25f, 0.4f, 0.2f}), -0.45f}};

struct Npc {
  BodyId capsule;
  BodyId zones[3];
  glm::vec3 home{0.0f};
  glm::vec3 target{0.0f};
  float phase = 0.0f;
};

class Arena {
 public:
  Arena(int npcCount, Mode mode) : mode_(mode) {
    BuildLevel();
    player_ = world_.AddBody(Capsule({0, 0.91f, 0}, kPlayerLayer, physics::kAllLayers));
    for (int i = 0; i < npcCount; ++i) {
      AddNpc();
    }
    if (mode_ == Mode::LevelZones) {
      for (int i = 0; i < 3 * npcCount; ++i) {
        BodyDesc zone = Box(RandomFloorPoint(1.5f), {1.25f, 1.5f, 1.25f});
        zone.isTrigger = true;
        zone.layer = kLevelZoneLayer;
        zone.mask = kNpcLayer | kPlayerLayer;
        world_.AddBody(zone);
      }
    }
  }

  void Frame() {
    ++frame_;
    for (Npc& npc : npcs_) {
      MoveNpc(npc);
    }
    const float t = static_cast<float>(frame_) * kStep;
    world_.SetTransform(player_, Pose{{12 * std::cos(0.2f * t), 0.91f, 12 * std::sin(0.2f * t)}});
    const glm::vec3 playerEye = world_.GetTransform(player_).position + glm::vec3(0, 0.6f, 0);
    for (const Npc& npc : npcs_) {
      const glm::vec3 eye = world_.GetTransform(npc.capsule).position + glm::vec3(0, 0.6f, 0);
      const glm::vec3 toPlayer = playerEye - eye;
      auto hit = world_.Raycast(eye, toPlayer, glm::length(toPlayer),
                                {.mask = kWorldLayer | kPlayerLayer, .exclude = npc.capsule});
      benchmark::DoNotOptimize(hit);
    }
    world_.Step(kStep);
    events_ += world_.ContactBegins().size();
  }

  size_t Events() const { return events_; }

 private:
  void BuildLevel() {
    world_.AddBody(Box({0, -0.5f, 0}, {kArenaHalf, 0.5f, kArenaHalf}));
    for (int side = 0; side < 4; ++side) {
      const float s = side < 2 ? -kArenaHalf : kArenaHalf;
      world_.AddBody(side % 2 ? Box({s, 1.5f, 0}, {0.2f, 1.5f, kArenaHalf})
                              : Box({0, 1.5f, s}, {kArenaHalf, 1.5f, 0.2f}));
    }
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 6; ++j) {
        const glm::vec3 at(-30.0f + 12.0f * static_cast<float>(i), 1.5f,
                           -30.0f + 12.0f * static_cast<float>(j));
        world_.AddBody(Box(at, (i + j) % 2 ? glm::vec3(3, 1.5f, 0.2f) : glm::vec3(0.2f, 1.5f, 3)));
      }
    }
  }

  void AddNpc() {
    Npc npc;
    npc.home = RandomFloorPoint(0.91f);
    npc.target = npc.home;
    npc.phase = Random() * 6.28f;
    npc.capsule = world_.AddBody(Capsule(npc.home, kNpcLayer, kWorldLayer | kPlayerLayer | kLevelZoneLayer));
    for (int z = 0; z < 3; ++z) {
      BodyDesc zone;
      zone.shape = kHitZones[z].shape;
      zone.motion = Motion::Kinematic;
      zone.isTrigger = true;
      zone.position = npc.home + glm::vec3(0, kHitZones[z].height, 0);
      zone.layer = kHitZoneLayer;
      zone.mask = kPlayerLayer;
      npc.zones[z] = world_.AddBody(zone);
    }
    if (mode_ == Mode::LevelZones) {
      for (BodyId zone : npc.zones) {
        world_.SetEnabled(zone, false);  // level zones instead
      }
    }
    npcs_.push_back(npc);
  }

  void MoveNpc(Npc& npc) {
    glm::vec3 position;
    if (mode_ == Mode::Walking) {
      glm::vec3 toTarget = npc.target - world_.GetTransform(npc.capsule).position;
      toTarget.y = 0.0f;
      const float distance = glm::length(toTarget);
      const glm::vec3 step =
          distance > 0.05f ? toTarget * (std::min(distance, 2.0f * kStep) / distance) : glm::vec3(0);
      const physics::CapsuleMove move = world_.MoveCapsule(npc.capsule, step + glm::vec3(0, -0.1f, 0));
      if (distance <= 0.05f ||
          glm::length(move.moved - glm::vec3(0, move.moved.y, 0)) < 0.5f * glm::length(step)) {
        npc.target = RandomFloorPoint(0.91f);  // arrived or stuck on a wall: patrol elsewhere
      }
      position = world_.GetTransform(npc.capsule).position;
    } else {
      const float angle = npc.phase + static_cast<float>(frame_) * kStep * 0.4f;  // 2 m/s on a 5 m circle
      position = npc.home + glm::vec3(5 * std::cos(angle), 0, 5 * std::sin(angle));
      world_.SetTransform(npc.capsule, Pose{position});
    }
    if (mode_ == Mode::LevelZones) {
      return;
    }
    for (int z = 0; z < 3; ++z) {
      world_.SetTransform(npc.zones[z], Pose{position + glm::vec3(0, kHitZones[z].height, 0)});
    }
  }

  float Random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  }
  glm::vec3 RandomFloorPoint(float height) {
    const float span = 2.0f * (kArenaHalf - 2.0f);
    return {(Random() - 0.5f) * span, height, (Random() - 0.5f) * span};
  }

  physics::PhysicsWorld world_;
  Mode mode_;
  BodyId player_;
  std::vector<Npc> npcs_;
  int frame_ = 0;
  uint32_t seed_ = 12345u;
  size_t events_ = 0;
};

void RunArena(benchmark::State& state, Mode mode) {
  const int npcs = static_cast<int>(state.range(0));
  Arena arena(npcs, mode);
  for (int i = 0; i < 120; ++i) {
    arena.Frame();  // pairs settle and NPCs spread out before timing
  }
  for (auto _ : state) {
    arena.Frame();
  }
  state.counters["npcs"] = npcs;
  state.counters["events_per_frame"] =
      benchmark::Counter(static_cast<double>(arena.Events()) / static_cast<double>(state.iterations() + 120));
}

// NPCs placed by SetTransform on circles; their hit zones follow.
void BM_ArenaTeleported(benchmark::State& state) { RunArena(state, Mode::Teleported); }
// NPCs walking between patrol points with MoveCapsule (sliding on walls); their hit zones follow.
void BM_ArenaWalking(benchmark::State& state) { RunArena(state, Mode::Walking); }
// NPCs on circles, and 3 static trigger zones per NPC scattered over the level that NPCs and player trigger.
void BM_ArenaLevelZones(benchmark::State& state) { RunArena(state, Mode::LevelZones); }

BENCHMARK(BM_ArenaTeleported)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaWalking)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArenaLevelZones)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
