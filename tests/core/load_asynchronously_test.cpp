// The shared scene-load routine: with a load whose progress the test sets (the slider at 0.45 and 0.9, the
// panel, the conditional form), and with real loads of fixture scenes (named and reload).
#include "core/load_asynchronously.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/core_types.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/slider.h"
#include "platform/engine/type_registry.h"

namespace {

// The tests drive the loading routine in two ways. TrackSceneLoadTest hands TrackSceneLoad a load
// whose progress is set by hand, then steps the engine a frame at a time and reads the panel and
// the slider. SceneLoadTest builds two small scenes from JSON text and runs LoadAsynchronously
// through a controller component, so real loads, switches and failures are seen. In both,
// StartCoroutine runs the first step at once and each engine_.Frame call moves the routine on.
class FakeLoad : public engine::AsyncOperation {
 public:
  // Progress and completion are set independently, so a test can finish a load at 0.5. Leaving out
  // done also clears an earlier true.
  void Set(float progress, bool done = false) {
    progress_ = progress;
    isDone_ = done;
  }
};

// An empty component is enough, as the tests need it only to start coroutines and count those
// still running.
class Host : public engine::Component {};

class TrackSceneLoadTest : public testing::Test {
 protected:
  TrackSceneLoadTest() {
    engine::GameObject& panelObject = engine_.CreateGameObject("LoadingPanel");
    // The panel starts hidden so that a later active state can only come from the routine.
    panelObject.SetActive(false);
    panel_ = &panelObject;
    slider_ =
        engine_.CreateGameObject("LoadingSlider", &panelObject.transform()).AddComponent<engine::Slider>();
    host_ = engine_.CreateGameObject("Controller").AddComponent<Host>();
  }

  // An empty showWhile gives the unconditional form. The start function counts its calls and
  // returns the shared load_, so the test goes on steering the same operation that the routine
  // watches.
  void Start(std::function<bool()> showWhile = {}) {
    host_->StartCoroutine(TrackSceneLoad(
        [this] {
          ++started_;
          return load_;
        },
        panel_, slider_, std::move(showWhile)));
  }

  engine::Engine engine_;
  std::shared_ptr<FakeLoad> load_ = std::make_shared<FakeLoad>();
  engine::Handle<engine::GameObject> panel_;
  engine::Handle<engine::Slider> slider_;
  Host* host_ = nullptr;
  int started_ = 0;
};

// No frame is run here, so the checks pass only if the first step happens inside StartCoroutine.
TEST_F(TrackSceneLoadTest, StartsTheLoadAndShowsThePanelInTheStartingFrame) {
  load_->Set(0.3f);
  Start();
  EXPECT_EQ(started_, 1) << "the load starts on the routine's first step";
  EXPECT_TRUE(panel_->activeSelf()) << "the panel is shown at once";
  EXPECT_FLOAT_EQ(slider_->value(), 0.3f / 0.9f) << "the first step sets the slider too";
}

TEST_F(TrackSceneLoadTest, SliderShowsProgressOverNineTenthsClampedToOne) {
  Start();
  struct Case {
    float progress, slider;
  };
  // The slider shows progress / 0.9, capped at 1: 0.72 gives 0.8, while 0.95 would give about 1.06
  // and is held at 1.
  const Case cases[] = {{0.0f, 0.0f}, {0.45f, 0.5f}, {0.72f, 0.8f},
                        {0.9f, 1.0f}, {0.95f, 1.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    load_->Set(c.progress);
    engine_.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(slider_->value(), c.slider) << "progress " << c.progress;
  }
  // A slider update in this frame would give 0.5 / 0.9, about 0.56. The bar keeping the 1 of the
  // last case shows that completion is checked before the slider is written.
  load_->Set(0.5f, true);
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(host_->runningRoutines(), 0u) << "a finished load ends the routine";
  EXPECT_FLOAT_EQ(slider_->value(), 1.0f) << "the finished frame leaves the slider alone";
}

TEST_F(TrackSceneLoadTest, ConditionalFormShowsAndUpdatesOnlyWhileTheConditionHolds) {
  // The condition captures this flag by reference, so changing it between frames changes what the
  // routine sees at its next step.
  bool show = false;
  load_->Set(0.45f);
  Start([&show] { return show; });
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(started_, 1) << "the load runs regardless";
  EXPECT_FALSE(panel_->activeSelf()) << "no panel while the condition fails";
  EXPECT_FLOAT_EQ(slider_->value(), 0.0f) << "no slider update while the condition fails";
  show = true;
  engine_.Frame(1.0 / 60);
  EXPECT_TRUE(panel_->activeSelf()) << "the panel appears once the condition holds";
  EXPECT_FLOAT_EQ(slider_->value(), 0.5f) << "and the slider follows";
  show = false;
  // With the condition off, the new progress would move the slider to 1 if it were still followed;
  // staying at 0.5 proves that the update was skipped.
  load_->Set(0.9f);
  engine_.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(slider_->value(), 0.5f) << "updates stop when the condition fails again";
  EXPECT_EQ(host_->runningRoutines(), 1u) << "while the load goes on";
}

// A screen controller as the game's are: one control loads the named scene, one reloads its own.
class Loader : public engine::Component {
 public:
  // The three fields are registered by name in the fixture below, which lets the scene text fill
  // them in.
  std::string sceneName;
  engine::Handle<engine::GameObject> loadingPanel;
  engine::Handle<engine::Slider> loadingSlider;

  void OnLoadButton() {
    StartCoroutine(LoadAsynchronously(engine(), sceneName, loadingPanel, loadingSlider));
  }
  // No scene name is passed: this form loads the active scene again and ignores sceneName.
  void OnRestartButton() { StartCoroutine(LoadAsynchronously(engine(), loadingPanel, loadingSlider)); }
};

// Two fixture scenes whose controllers load each other.
class SceneLoadTest : public testing::Test {
 protected:
  SceneLoadTest() {
    // The echo setting is static and so outlives the fixture; the destructor turns it back on for
    // later tests.
    engine::Log::SetEchoToStderr(false);
    // The core types and Loader have to be registered before LoadNow, which builds components from
    // the type names in the scene text.
    RegisterCoreTypes(engine_.registry());
    engine_.registry()
        .Register<Loader>("Loader")
        .Field("sceneName", &Loader::sceneName)
        .Field("loadingPanel", &Loader::loadingPanel)
        .Field("loadingSlider", &Loader::loadingSlider);
    // Each scene's controller gets the other scene's name, spliced in between two raw string
    // pieces, so Here points to There and the reverse.
    for (const auto& [name, other] : {std::pair{"Here", "There"}, std::pair{"There", "Here"}}) {
      engine_.scenes().AddSceneText(name, std::string(R"({"objects": [
        {"name": "LoadingPanel", "active": false, "children": [
          {"name": "LoadingSlider", "components": [{"type": "Slider"}]}]},
        {"name": "Controller", "components": [{"type": "Loader", "sceneName": ")") +
                                              other + R"(",
          "loadingPanel": "LoadingPanel", "loadingSlider": "LoadingPanel/LoadingSlider"}]}]})");
    }
    engine_.scenes().SetDeterministic(true);
    // A constructor cannot use ASSERT, which returns from the function, so these checks are
    // EXPECT.
    EXPECT_TRUE(engine_.scenes().LoadNow("Here"));
    EXPECT_TRUE(engine_.scenes().lastProblems().empty()) << "the fixture scenes build cleanly";
    engine_.Frame(1.0 / 60);
  }
  ~SceneLoadTest() override { engine::Log::SetEchoToStderr(true); }

  // The objects are looked up anew on each call because a scene switch replaces them. A reference
  // must not be kept across a switch; the tests hold a Handle for that, which turns false once its
  // object is gone.
  Loader& Controller() { return *engine_.FindPath("Controller")->GetComponent<Loader>(); }
  engine::GameObject& Panel() { return *engine_.FindPath("LoadingPanel"); }
  float SliderValue() {
    return engine_.FindPath("LoadingPanel/LoadingSlider")->GetComponent<engine::Slider>()->value();
  }

  engine::Engine engine_;
};

TEST_F(SceneLoadTest, NamedLoadFillsTheBarThenSwitchesScenes) {
  Controller().OnLoadButton();
  EXPECT_TRUE(Panel().activeSelf()) << "the panel shows in the frame of the tap";
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(engine_.scenes().GetActiveScene().name, "Here") << "loaded, not yet switched";
  EXPECT_FLOAT_EQ(SliderValue(), 1.0f) << "a loaded scene fills the bar";
  // The handle is taken while Here is still active: the first frame finishes the load and the
  // second one switches.
  engine::Handle<Loader> old = &Controller();
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(engine_.scenes().GetActiveScene().name, "There") << "the new scene is switched in";
  EXPECT_FALSE(old) << "the controller went with its scene";
  EXPECT_FALSE(Panel().activeSelf()) << "the new scene's panel starts hidden";
}

TEST_F(SceneLoadTest, ReloadLoadsTheActiveSceneAgainByName) {
  // The scene name is the same before and after a reload, so the dead handle is what proves that
  // the scene was really rebuilt.
  engine::Handle<Loader> old = &Controller();
  Controller().OnRestartButton();
  engine_.Frame(1.0 / 60);
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(engine_.scenes().GetActiveScene().name, "Here") << "the same scene again";
  EXPECT_FALSE(old) << "as a fresh copy";
  EXPECT_EQ(Controller().sceneName, "There") << "with its own controller";
}

TEST_F(SceneLoadTest, AFailedLoadIsLoggedHidesThePanelAndLeavesTheSceneRunning) {
  struct Case {
    const char* scene;
    const char* reason;  // part of the logged line
  };
  // The three loads fail at different points: Nowhere is not in the build list, Damaged has JSON
  // that breaks off, and Listed is in the list but has no scene text behind it.
  const Case cases[] = {
      {"Nowhere", "scene Nowhere is not in the build"},
      {"Damaged", "Damaged.json"},
      {"Listed", "scene file missing"},
  };
  engine_.scenes().AddSceneText("Damaged", R"({"objects": [{"name": "Half")");
  engine_.scenes().SetBuildList({"Here", "There", "Damaged", "Listed"});
  for (const Case& c : cases) {
    // Taking the lines before the load keeps those of an earlier case from counting for this one.
    engine::Log::TakeTexts();
    engine::Handle<Loader> controller = &Controller();
    controller->sceneName = c.scene;
    controller->OnLoadButton();
    // A good load switches after two frames, so three give a failed one time to end and would also
    // reveal an unwanted switch.
    for (int i = 0; i < 3; ++i) engine_.Frame(1.0 / 60);
    auto lines = engine::Log::TakeTexts();
    std::string joined;
    for (const auto& line : lines) joined += "\n  " + line;
    // The two flags are gathered over all lines, so the reason may stand in the same line as the
    // routine's message or in another.
    bool routineLogged = false, reasonLogged = false;
    for (const auto& line : lines) {
      routineLogged |= line.find("LoadAsynchronously: the scene load failed") != std::string::npos;
      reasonLogged |= line.find(c.reason) != std::string::npos;
    }
    EXPECT_TRUE(routineLogged && reasonLogged) << c.scene << ": the routine logs the reason" << joined;
    EXPECT_EQ(engine_.scenes().GetActiveScene().name, "Here") << c.scene << ": the current scene stays";
    EXPECT_TRUE(controller) << c.scene << ": with its controller";
    EXPECT_FALSE(Panel().activeSelf()) << c.scene << ": the loading panel is hidden again";
    EXPECT_EQ(controller->runningRoutines(), 0u) << c.scene << ": the routine has ended";
  }
  // The same controller is used again after three failures, which shows that they left nothing
  // behind to block a later load.
  Controller().sceneName = "There";
  Controller().OnLoadButton();
  engine_.Frame(1.0 / 60);
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(engine_.scenes().GetActiveScene().name, "There") << "a good load still works after failed ones";
}

}  // namespace
