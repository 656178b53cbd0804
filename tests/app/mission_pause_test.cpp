// Esc or a lost focus pauses a running mission through its controller's own handler, once, and never a
// frozen one or a scene without a mission.
#include "app/mission_pause.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/kit_types.h"
#include "platform/kit/shooter_player.h"

namespace {

// Checks when app::PauseMission and app::PauseAfterLeaving may pause, with a small GameManager
// that counts its calls. It is reached through the operation registered as OnPauseButton. The
// handler sets the time scale to 0, and that same value makes a further pause request be refused.
class GameManager : public engine::Component {
 public:
  int pauses = 0;
  void OnPauseButton() {
    ++pauses;
    engine().time().set_timeScale(0);
  }
};

// Walks from no registered type, to a type without an object, to a running mission, to a frozen
// one. The count staying at 1 shows that the refused call did not reach the handler.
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

TEST(MissionPause, EscOrALostFocusPausesOnlyWhileThePlayerIsInControl) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  // The player prefab needs these types, and ShooterPlayer's hit points decide whether the player
  // is in control.
  kit::RegisterKitTypes(engine.registry());
  engine.registry()
      .Register<GameManager>("GameManager")
      .Operation("OnPauseButton", &GameManager::OnPauseButton);
  engine.scenes().AddSceneText("Mission",
                               R"({"objects": [{"name": "GM", "components": [{"type": "GameManager"}]},
                                                          {"prefab": "prefabs/fps_player.json"}]})");
  ASSERT_TRUE(engine.scenes().LoadNow("Mission"));
  auto* manager = engine.FindObjectOfType<GameManager>();
  // The question is asked after the frame, while its input is still the current one.
  auto frame = [&](backend::InputFrame f) {
    engine.input().InjectFrame(f);
    engine.Frame(1.0 / 60);
    return app::PauseAfterLeaving(engine);
  };
  EXPECT_FALSE(frame({})) << "nothing happened";
  backend::InputFrame esc;
  esc.keysDown = {static_cast<int>(engine::KeyCode::Escape)};
  EXPECT_TRUE(frame(esc));
  EXPECT_EQ(manager->pauses, 1);
  // Undoes the handler's freeze; otherwise the next request would be refused for that, and the hit
  // points would go untested.
  engine.time().set_timeScale(1);
  engine.FindObjectOfType<kit::ShooterPlayer>()->hitPoints = 0;
  backend::InputFrame lost;
  lost.focusLost = true;
  // Esc is released in the same frame, so only the lost focus can cause the pause.
  lost.keysUp = esc.keysDown;
  EXPECT_FALSE(frame(lost)) << "a dead player is not in control";
  engine.FindObjectOfType<kit::ShooterPlayer>()->hitPoints = 100;
  EXPECT_TRUE(frame(lost));
  EXPECT_EQ(manager->pauses, 2);
}

}  // namespace
