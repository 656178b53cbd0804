// NPC models posed by their animation clip in the draw list: a walk bobs, a shot kicks, a death lays the
// body flat and keeps it there after the clip stops.
#include <gtest/gtest.h>

#include <glm/gtc/type_ptr.hpp>

#include "app/game_types.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/animation.h"
#include "platform/kit/npc_brain.h"

namespace {

class Pose : public ::testing::Test {
 protected:
  Pose() {
    engine::Log::SetEchoToStderr(false);
    app::RegisterGameTypes(engine.registry());
    engine.scenes().AddSceneText("Squad", R"({"objects": [
      {"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, -5], "components": [{"type": "Camera"}]},
      {"prefab": "prefabs/npc_soldier.json"}]})");
    EXPECT_TRUE(engine.scenes().LoadNow("Squad"));
    // The clips are the test's to choose, not the brain's.
    engine.FindPath("NPC Soldier")->GetComponent<kit::NpcBrain>()->set_enabled(false);
    model = engine.FindPath("NPC Soldier/Model")->GetComponent<kit::Animation>();
  }
  // The body's centre and up direction in the world, as drawn.
  std::pair<glm::vec3, glm::vec3> Body() {
    backend::DrawList frame;
    engine::BuildDrawList(engine, frame);
    for (const auto& m : frame.meshes) {
      const glm::mat4 world = glm::make_mat4(m.model);
      // The body mesh is the one 0.6 tall of olive cloth.
      if (std::abs(m.g - 0.39f) < 1e-3f) return {glm::vec3(world[3]), glm::normalize(glm::vec3(world[1]))};
    }
    ADD_FAILURE() << "no body mesh drawn";
    return {};
  }
  // Lowest and highest body height over a second of the clip.
  std::pair<float, float> Range(const std::string& clip) {
    model->Play(clip);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
      engine.Frame(1.0 / 60);
      const float y = Body().first.y;
      lo = std::min(lo, y), hi = std::max(hi, y);
    }
    return {lo, hi};
  }
  engine::Engine engine;
  kit::Animation* model = nullptr;
};

TEST_F(Pose, WalkBobsMoreThanIdleAndRunMoreThanWalk) {
  ASSERT_NE(model, nullptr);
  const auto idle = Range("idle"), walk = Range("walk"), run = Range("run");
  EXPECT_LT(idle.second - idle.first, 0.025f);
  EXPECT_GT(walk.second - walk.first, 0.03f);
  EXPECT_GT(run.second - run.first, walk.second - walk.first);
}

TEST_F(Pose, DeathLaysTheBodyFlatAndKeepsItThere) {
  ASSERT_NE(model, nullptr);
  model->Play("die");
  // A clip's pose counts from the first frame that draws it, as a window draws every frame.
  for (int i = 0; i < 60; ++i) {
    engine.Frame(1.0 / 60);
    Body();
  }

  EXPECT_LT(std::abs(Body().second.y), 0.1f) << "lying: the body's up points along the ground";
  EXPECT_LT(Body().first.y, 0.5f);
  model->Stop();
  engine.Frame(1.0 / 60);
  EXPECT_LT(std::abs(Body().second.y), 0.1f) << "the dead stay down when the clip stops";
}

}  // namespace
