// The start-up fade on the game clock: opacity per frame, the frame at exactly 3 s, the switch to the main
// menu at 4 s even when the first frame comes late, and a frozen clock being restarted.
#include "core/preloader.h"

#include <gtest/gtest.h>

#include "core/core_types.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// Each test drives engine_ frame by frame and reads the result through Alpha() and Active(). The
// constructor only requests Boot, so no scene object exists until the first Frame().
class PreloaderTest : public testing::Test {
 protected:
  PreloaderTest() {
    engine::Log::SetEchoToStderr(false);
    RegisterCoreTypes(engine_.registry());
    auto& scenes = engine_.scenes();
    scenes.AddSceneText("Boot", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fade", "components": [{"type": "CanvasGroup", "alpha": 0.3}]}]},
      {"name": "Preloader", "components": [{"type": "Preloader"}]}]})");
    scenes.AddSceneText("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    scenes.LoadScene("Boot");  // opens with the first frame, as the game's start-up scene does
  }
  ~PreloaderTest() override { engine::Log::SetEchoToStderr(true); }

  // Neither lookup is checked for null, so call this only after a frame has opened Boot and before
  // MainMenu, which has no Canvas, replaces it.
  float Alpha() { return engine_.FindPath("Canvas/Fade")->GetComponent<engine::CanvasGroup>()->alpha; }
  std::string Active() { return engine_.scenes().GetActiveScene().name; }

  engine::Engine engine_;
};

TEST_F(PreloaderTest, FadesOutHoldsFadesInAndSwitchesAtFourSeconds) {
  struct Step {
    double dt;          // this frame's length; the clock reads the sum
    float alpha;        // opacity after the frame
    const char* scene;  // active after the frame
  };
  // The clock reads 0.25, 0.5, 1, 2, 3.5, 3.75, 4 and 4.01. Opacity is 1 - t up to 1 s, then 0,
  // then t - 3 after 3 s. The lengths up to t = 4 are exact in binary, so that sum hits 4 exactly.
  // The switch requested there shows one frame later, hence the short last step.
  const Step steps[] = {
      {0.25, 0.75f, "Boot"}, {0.25, 0.5f, "Boot"},  {0.5, 0.0f, "Boot"},  {1.0, 0.0f, "Boot"},
      {1.5, 0.5f, "Boot"},   {0.25, 0.75f, "Boot"}, {0.25, 1.0f, "Boot"}, {0.01, 1.0f, "MainMenu"},
  };
  double t = 0;
  for (const Step& s : steps) {
    engine_.Frame(s.dt);
    t += s.dt;
    // Once MainMenu is active the layer no longer exists, so the last row's alpha is not compared.
    if (Active() == "Boot") {
      EXPECT_FLOAT_EQ(Alpha(), s.alpha) << "t = " << t;
    }
    EXPECT_EQ(Active(), s.scene) << "t = " << t;
  }
  EXPECT_EQ(engine_.FindPath("Preloader"), nullptr) << "the start-up scene is gone";
}

TEST_F(PreloaderTest, StartMakesTheLayerOpaqueAndExactlyThreeSecondsLeavesIt) {
  engine_.Frame(0);
  EXPECT_FLOAT_EQ(Alpha(), 1) << "start sets the layer opaque over the scene's value";
  engine_.Frame(2);
  // A marker no step would produce: at t = 3 a hold and a fade-in at t - 3 would both write 0, so
  // only a foreign value shows that nothing was written.
  engine_.FindPath("Canvas/Fade")->GetComponent<engine::CanvasGroup>()->alpha = 0.42f;
  engine_.Frame(1);
  EXPECT_FLOAT_EQ(Alpha(), 0.42f) << "at t = 3 neither step writes the opacity";
}

TEST_F(PreloaderTest, LateFirstFrameRequestsTheMainMenuAtOnce) {
  // Here t - 3 is 1.5, yet the opacity must stop at 1.
  engine_.Frame(4.5);
  EXPECT_FLOAT_EQ(Alpha(), 1) << "t = 4.5 on the first frame: the layer is closed";
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(Active(), "MainMenu") << "the switch was requested on that first frame";
}

TEST_F(PreloaderTest, FrozenClockIsSetRunningAndTheFadeGoesOn) {
  engine_.Frame(0.25);
  // The next frame still advances the game clock by 0, and only during it is the scale set back.
  // The clock therefore stays at 0.25 and reaches 0.5 one frame later.
  engine_.time().set_timeScale(0);
  engine_.Frame(0.25);
  EXPECT_EQ(engine_.time().timeScale(), 1) << "the next frame sets the time scale to 1";
  EXPECT_FLOAT_EQ(Alpha(), 0.75f) << "the frozen frame did not advance the game clock";
  engine_.Frame(0.25);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f) << "the fade proceeds";
}

TEST(PreloaderWithoutFadeLayer, LogsAndStaysInsteadOfCrashing) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  RegisterCoreTypes(engine.registry());
  engine.scenes().AddSceneText(
      "Boot", R"({"objects": [{"name": "Preloader", "components": [{"type": "Preloader"}]}]})");
  engine.scenes().AddSceneText("MainMenu", R"({"objects": []})");
  engine.scenes().LoadScene("Boot");
  // The log is shared by the whole process, so older lines are dropped before the count below.
  engine::Log::Clear();
  engine.Frame(5);
  // A requested scene opens with the following frame, so this second frame would reveal a switch,
  // and also a message repeated per frame.
  engine.Frame(1);
  EXPECT_EQ(engine.scenes().GetActiveScene().name, "Boot")
      << "without a fade layer the start-up cannot proceed";
  EXPECT_EQ(engine::Log::TakeTexts().size(), 1u) << "one line says why";
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
