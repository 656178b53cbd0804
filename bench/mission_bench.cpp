// Whole engine frames (no drawing) of the real GamePlay scene: mission 0 as shipped, and the same scene with
// mission 0's content replaced by an arena of N soldiers (a floor, 40 walls, the document). Each runs with
// the game's components (controller, objectives, document, level scripts, kit hooks) and without them: the
// same scene with every mission type registered as a component that does nothing and no kit hooks, mission 0
// activated by hand. The yardstick is the plain-Bullet arena of the lead's anchor
// (../shared/anchors/naive-bullet-arena.cpp), reproduced here so it runs in the same process on the same
// core. Figures and the rerun command: docs/PERFORMANCE.md.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_types.h"
#include "core/save_manager.h"
#include "mission/game_manager.h"
#include "mission/mission_kit_hooks.h"
#include "mission/mission_types.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/npc_brain.h"
#include "platform/kit/shooter_player.h"
#include "platform/physics/physics_system.h"

namespace {

// Takes the place of every game component in the runs without the game.
class Inert : public engine::Component {};

// A file that does not open gives an empty string, which the parse in ArenaScene rejects by
// throwing.
std::string ReadScene() {
  std::ifstream in(std::string(DOSSIER_ASSETS_DIR) + "/scenes/GamePlay.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json Box(const std::string& name, float x, float y, float z, float sx, float sy, float sz) {
  return {{"prefab", "prefabs/level/wall.json"},
          {"name", name},
          {"position", {x, y, z}},
          {"scale", {sx, sy, sz}}};
}

// GamePlay with mission 0's content replaced by the arena.
std::string ArenaScene(int npcs) {
  auto scene = nlohmann::json::parse(ReadScene());
  nlohmann::json content = nlohmann::json::array();
  content.push_back({{"prefab", "prefabs/level/floor.json"},
                     {"name", "Floor"},
                     {"position", {0, -0.5, 0}},
                     {"scale", {80, 1, 80}}});
  // Even sides run along x and odd ones along z, with s picking the edge: side 0 lies at z = -40,
  // side 1 at x = -40, side 2 at z = 40, side 3 at x = 40.
  for (int side = 0; side < 4; ++side) {
    const float s = side < 2 ? -40.0f : 40.0f;
    content.push_back(side % 2 ? Box("Side" + std::to_string(side), s, 1.5f, 0, 0.4f, 3, 80)
                               : Box("Side" + std::to_string(side), 0, 1.5f, s, 80, 3, 0.4f));
  }
  // A grid from -30 to 30 in steps of 12, turned like a chessboard: Wall0 is 6 long in z, Wall1 6
  // long in x. These 36 and the four sides make the 40 walls.
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      const bool across = (i + j) % 2 != 0;
      content.push_back(Box("Wall" + std::to_string(6 * i + j), -30.0f + 12 * i, 1.5f, -30.0f + 12 * j,
                            across ? 6 : 0.4f, 3, across ? 0.4f : 6));
    }
  }
  content.push_back({{"name", "Spawn"}, {"tag", "Position/Player"}, {"position", {12, 0, 0}}});
  content.push_back({{"prefab", "mission/document.json"}, {"name", "Document"}, {"position", {-12, 0, 0}}});
  // The fixed seed gives the runs with and without the game the same soldier places; 37 keeps
  // those 3 short of the sides.
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> place(-37, 37);
  nlohmann::json waypoints = {{"name", "Waypoints"}, {"children", nlohmann::json::array()}};
  for (int n = 0; n < npcs; ++n) {
    const float x = place(random), z = place(random);
    const std::string a = "a" + std::to_string(n), b = "b" + std::to_string(n);
    waypoints["children"].push_back({{"name", a}, {"position", {x, 0, z}}});
    waypoints["children"].push_back({{"name", b}, {"position", {x + 5, 0, z + 3}}});
    // The waypoints are given by full path because this content ends up under Missions/Mission0.
    content.push_back(
        {{"prefab", "prefabs/npc_soldier.json"},
         {"name", "Soldier" + std::to_string(n)},
         {"position", {x, 0, z}},
         {"rotation", {0, 37.0f * n, 0}},
         {"overrides",
          {{{"type", "NpcBrain"},
            {"waypoints", {"Missions/Mission0/Waypoints/" + a, "Missions/Mission0/Waypoints/" + b}}}}}});
  }
  // Added after the loop because push_back copies the node: points put in later would not reach
  // the scene.
  content.push_back(waypoints);
  // Other roots and missions stay as they are. A node without a name reads as "" and is passed
  // over.
  for (auto& root : scene["objects"]) {
    if (root.value("name", "") != "Missions") continue;
    for (auto& mission : root["children"]) {
      if (mission.value("name", "") == "Mission0") mission["children"] = content;
    }
  }
  return scene.dump();
}

class GamePlayRun {
 public:
  GamePlayRun(const std::string& scene, bool withGame) {
    engine::Log::SetEchoToStderr(false);
    app::RegisterGameTypes(engine_.registry());
    if (withGame) {
      engine_.SetService<kit::KitHooks>(&hooks_);
    } else {
      // A scratch registry, filled only to learn the mission types' names. Registering Inert under
      // each name lets the scene still find its components.
      engine::TypeRegistry mission;
      RegisterMissionTypes(mission);
      for (const engine::TypeInfo* type : mission.All()) engine_.registry().Register<Inert>(type->name);
    }
    // Looked up by name, not by class, so these two get whatever type the registry holds by now;
    // the registrations must come first.
    engine_.CreateGameObject("SaveManager").AddComponent(*engine_.registry().Find("SaveManager"));
    engine_.CreateGameObject("VideoAdsManager").AddComponent(*engine_.registry().Find("VideoAdsManager"));
    engine_.scenes().AddSceneText("GamePlay", scene);
    engine_.scenes().LoadNow("GamePlay");
    if (!withGame) {
      engine_.FindPath("Missions/Mission0")->SetActive(true);
      engine_.time().set_timeScale(1);
    }
    engine_.Frame(1.0 / 60);
    // One call more than there are images, so the last goes past the final one: 3 images, 4 calls.
    if (GameManager* game = GameManager::Instance.get()) {
      for (size_t i = 0; i <= game->tutorialImages.size(); ++i) game->NextTutorial();
    }
    player_ = engine_.FindObjectOfType<kit::ShooterPlayer>();
    player_->readInput = false;
    player_->hitPoints = 1e9f;  // fought, never low and never dead
    if (engine::GameObject* spawn = engine_.FindWithTag("Position/Player"))
      player_->transform().SetPosition(spawn->transform().position());
  }
  // Withdraws the hooks while the engine still lives, since members are destroyed only after this
  // body.
  ~GamePlayRun() { engine_.SetService<kit::KitHooks>(nullptr); }

  // A fixed step, not the wall clock, so a slow machine simulates the same time per frame.
  void Frame() { engine_.Frame(1.0 / 60); }

  // Counts the soldiers in any state but Patrol, not chasers alone.
  int Chasing() const {
    int busy = 0;
    for (auto* brain : engine_.FindObjectsOfType<kit::NpcBrain>())
      busy += brain->state() != kit::NpcState::Patrol;
    return busy;
  }

 private:
  // Members are destroyed from the bottom up: physics before the engine it was built on, the hooks
  // last.
  MissionKitHooks hooks_;
  engine::Engine engine_;
  physics::PhysicsSystem physics_{engine_};
  kit::ShooterPlayer* player_ = nullptr;
};

// Loading and the first 240 frames (4 s of game time) are not timed. The mission is never
// restarted, so the iteration count decides how long a stretch of it is measured.
void Run(benchmark::State& state, const std::string& scene, bool withGame) {
  GamePlayRun run(scene, withGame);
  for (int i = 0; i < 240; ++i) run.Frame();  // soldiers spread, some start chasing
  for (auto _ : state) run.Frame();
  state.counters["chasing"] = run.Chasing();
}

void BM_GamePlayMission0(benchmark::State& state) { Run(state, ReadScene(), true); }
void BM_GamePlayMission0WithoutGame(benchmark::State& state) { Run(state, ReadScene(), false); }
void BM_GamePlayArena(benchmark::State& state) {
  Run(state, ArenaScene(static_cast<int>(state.range(0))), true);
}
void BM_GamePlayArenaWithoutGame(benchmark::State& state) {
  Run(state, ArenaScene(static_cast<int>(state.range(0))), false);
}

// The anchor's arena, as it is: a static floor and 40 wall boxes, N kinematic capsules with three trigger
// boxes each, per frame every capsule moved, one 60 Hz step and one sight ray per capsule.
class NaiveBulletArena {
 public:
  explicit NaiveBulletArena(int n)
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity({0, -9.8f, 0});
    // Bullet takes half extents: this floor is 200 by 1 by 200, and its centre at -0.5 puts the
    // top at y = 0.
    AddStatic({100, 0.5f, 100}, {0, -0.5f, 0});
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-80, 80);
    for (int i = 0; i < 40; i++) AddStatic({2, 2, 0.3f}, {u(rng), 2, u(rng)});
    for (int i = 0; i < n; i++) {
      btTransform t;
      t.setIdentity();
      t.setOrigin({u(rng), 1, u(rng)});
      // Radius 0.4 and a cylinder of 1.0 make a capsule 1.8 tall; centred at y = 1 it spans 0.1 to
      // 1.9, clear of the floor.
      auto* body = Body(std::make_unique<btCapsuleShape>(0.4f, 1.0f), t);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Bullet skips sleeping bodies when it reads kinematic motion states, so a capsule that fell
      // asleep would stop following Frame. Set before the body is added, because adding a body of
      // zero mass puts it to sleep otherwise.
      body->setActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(body);
      npcs_.push_back(body);
      // Cubes of 0.4 at 0, 0.5 and 1.0 above the capsule's centre. They keep these places: Frame
      // moves the capsules only.
      for (int z = 0; z < 3; z++) {
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f)));
        objects_.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* zone = objects_.back().get();
        zone->setCollisionShape(shapes_.back().get());
        btTransform zt = t;
        zt.setOrigin(t.getOrigin() + btVector3(0, 0.5f * z, 0));
        zone->setWorldTransform(zt);
        zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Zones meet everything except other zones, which keeps overlapping triggers from making
        // pairs among themselves.
        world_.addCollisionObject(zone, btBroadphaseProxy::SensorTrigger,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger);
      }
    }
  }
  // The vectors that own the objects are declared after the world and so die before it. Without
  // these removals the world's own destructor would walk over freed objects.
  ~NaiveBulletArena() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void Frame() {
    for (auto* b : npcs_) {
      btTransform t;
      b->getMotionState()->getWorldTransform(t);
      t.setOrigin(t.getOrigin() + btVector3(0.01f, 0, 0.005f));
      b->getMotionState()->setWorldTransform(t);
    }
    // At most one step of 0.02 s a call, with the remainder carried over: the first call holds
    // 0.0167 s and takes none, the second reaches 0.0333 s and takes one. That is about five steps
    // in six frames.
    world_.stepSimulation(1.0f / 60, 1, 0.02f);
    const btVector3 player(0, 1, 0);
    for (auto* b : npcs_) {
      // The body's own transform follows the motion state only when a step runs, so in a frame
      // without one the ray starts from the last step's place.
      const btVector3 from = b->getWorldTransform().getOrigin() + btVector3(0, 0.8f, 0);
      btCollisionWorld::ClosestRayResultCallback ray(from, player);
      ray.m_collisionFilterMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger;
      // The hit is not read; only the cost of the ray counts.
      world_.rayTest(from, player, ray);
    }
  }

 private:
  void AddStatic(btVector3 half, btVector3 position) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(position);
    world_.addRigidBody(Body(std::make_unique<btBoxShape>(half), t));
  }
  // Mass 0 makes the body static; the caller turns a capsule kinematic. Bullet keeps raw pointers
  // to the shape and motion state, so both are owned here, each in its own allocation that a
  // growing vector does not move.
  btRigidBody* Body(std::unique_ptr<btCollisionShape> shape, const btTransform& t) {
    states_.push_back(std::make_unique<btDefaultMotionState>(t));
    btRigidBody::btRigidBodyConstructionInfo info(0, states_.back().get(), shape.get());
    shapes_.push_back(std::move(shape));
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    return bodies_.back().get();
  }

  // The world is built from the addresses of the four members above it, so they must be declared
  // first and outlive it.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btDefaultMotionState>> states_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<btRigidBody*> npcs_;
};

// The 200 frames before the loop are an untimed warm-up.
void BM_NaiveBulletArena(benchmark::State& state) {
  NaiveBulletArena arena(static_cast<int>(state.range(0)));
  for (int i = 0; i < 200; ++i) arena.Frame();
  for (auto _ : state) arena.Frame();
}

BENCHMARK(BM_GamePlayMission0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayMission0WithoutGame)->Unit(benchmark::kMicrosecond);
// The three arena benchmarks share the same soldier counts, so their rows can be compared one to
// one.
BENCHMARK(BM_GamePlayArena)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayArenaWithoutGame)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaiveBulletArena)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
