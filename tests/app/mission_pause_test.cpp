// Esc or a lost focus pauses a running mission through its controller's own handler, once, and never a
// frozen one or a scene without a mission.
#include "app/mission_pause.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

class GameManager : public engine::Component {
 public:
  int pauses = 0;
  void OnPauseButton() {
    ++pauses;
    engine().time().set_timeScale(0);
  }
};

TEST(MissionPause, CallsTheControllersPauseHandlerWhileTheWorldRuns) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  EXPECT_FALSE(app::PauseMission(engine)) << "no mission type at all";
  engine.registry()
      .Register<GameManager>("GameManager")
      .Operation("OnPauseButton", &GameManager::OnPauseButton);
  EXPECT_FALSE(app::PauseMission(engine)) << "no mission in the scene";
  engine.scenes().AddSceneText("Mission",
                               R"({"objects": [{"name": "GM", "components": [{"type": "GameManager"}]}]})");
  ASSERT_TRUE(engine.scenes().LoadNow("Mission"));
  auto* manager = engine.FindObjectOfType<GameManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(app::PauseMission(engine));
  EXPECT_EQ(manager->pauses, 1);
  EXPECT_FALSE(app::PauseMission(engine)) << "already frozen";
  EXPECT_EQ(manager->pauses, 1);
}

}  // namespace
