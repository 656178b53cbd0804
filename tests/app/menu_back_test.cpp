// Esc in the menu scene: each panel's own back control, the exit question from the main panel, nothing while
// a mission loads or outside the game's scenes. In a mission: the pause menu's pages back to it, and the
// pause menu resumes, while the Esc that paused does not.
#include "app/menu_back.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game.h"
#include "app/mission_pause.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;

// Plays the whole game headless up to the main menu and checks where Esc leads from there and from
// a mission. Input is injected one frame at a time, and after the frame the pause and back
// functions are asked in turn. Panels and buttons are found by their scene path, so a renamed
// object shows up here as a failure. The last test needs no game: it builds a bare engine with a
// look-alike scene.
class MenuBackTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes the framework skip the test body but still run TearDown.
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    dir_ = fs::temp_directory_path() / ("dossier-menu-back-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    app::Options options;
    options.dataDir = dir_;
    options.headless = true;
    std::string error;
    game_ = app::Game::Create(options, error);
    ASSERT_TRUE(game_) << error;
    game_->OpenStartupScene();
    // The menu is reached by running frames, not by one call. The bound, 3000 frames or 50 seconds
    // of game time, turns a menu that never comes into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 3000 && engine().scenes().GetActiveScene().name != "MainMenu"; ++i) Frame();
    ASSERT_EQ(engine().scenes().GetActiveScene().name, "MainMenu");
    Frame();
  }
  void TearDown() override {
    // The game goes first, since it was given this folder for its data.
    game_.reset();
    fs::remove_all(dir_);
  }

  engine::Engine& engine() { return game_->engine(); }
  // The input has to be injected before the engine's frame for that frame to see it. Without an
  // argument the frame has no input.
  void Frame(backend::InputFrame input = {}) {
    engine().input().InjectFrame(input);
    engine().Frame(1.0 / 60);
  }
  // Esc as the window answers it before the next frame.
  bool Esc() {
    backend::InputFrame esc;
    esc.keysDown = {static_cast<int>(engine::KeyCode::Escape)};
    Frame(esc);
    // The order matters: if the Esc has just paused the mission, the back step is not asked at
    // all, or the same key press would close the pause menu it opened. The result is therefore
    // true only when Esc went back, and false both for a pause and for no effect.
    const bool went = !app::PauseAfterLeaving(engine()) && app::GoBackAfterEscape(engine());
    backend::InputFrame release;
    // Letting the key go in a frame of its own makes the next call a new press.
    release.keysUp = esc.keysDown;
    Frame(release);
    return went;
  }
  // Clicks the button directly, without a pointer, and then runs a frame. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  void Tap(const std::string& path) {
    engine::GameObject* object = engine().FindPath(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << path;
    Frame();
  }
  // A missing object counts as hidden, so a mistyped path would pass a "not shown" check. The
  // tests therefore first assert that a panel is shown before expecting it to be gone.
  bool Shows(const std::string& path) {
    engine::GameObject* object = engine().FindPath(path);
    return object != nullptr && object->activeInHierarchy();
  }

  // Every panel and control the table names for the active scene is there, and each control is a button.
  void ExpectTheTablesPanels() {
    const std::string& scene = engine().scenes().GetActiveScene().name;
    for (const app::MenuBackEntry& entry : app::MenuBackTable()) {
      // An entry without a scene applies to every scene and is checked each time; the others are
      // checked only in their own scene.
      if (entry.scene != nullptr && scene != entry.scene) continue;
      EXPECT_NE(engine().FindPath(entry.panel), nullptr) << scene << ": " << entry.panel;
      // An entry may name a panel without a control; then only the panel has to exist.
      if (entry.control == nullptr) continue;
      engine::GameObject* control = engine().FindPath(entry.control);
      ASSERT_NE(control, nullptr) << scene << ": " << entry.control;
      EXPECT_NE(control->GetComponent<engine::Button>(), nullptr) << scene << ": " << entry.control;
    }
  }

  fs::path dir_;
  std::unique_ptr<app::Game> game_;
};

TEST_F(MenuBackTest, EveryPanelAndControlOfTheTableIsInTheMenu) { ExpectTheTablesPanels(); }

TEST_F(MenuBackTest, InAMissionEscPausesThenGoesBackThroughThePauseMenuAndResumes) {
  ASSERT_TRUE(engine().scenes().LoadNow("GamePlay"));
  Frame();
  ExpectTheTablesPanels();
  // The tutorial covers the start of the mission and is clicked away page by page, with at most
  // ten clicks.
  for (int i = 0; i < 10 && Shows("Canvas/TutorialPanel"); ++i) Tap("Canvas/TutorialPanel/NextButton");
  ASSERT_FALSE(Shows("Canvas/TutorialPanel"));
  ASSERT_GT(engine().time().timeScale(), 0) << "the mission runs";
  EXPECT_FALSE(Esc()) << "this Esc pauses; it does not go back";
  ASSERT_TRUE(Shows("Canvas/PausePanel")) << "paused";
  // At most 120 frames, two seconds at 1/60, are allowed for the freeze to arrive.
  for (int i = 0; i < 120 && engine().time().timeScale() > 0; ++i) Frame();  // the pause freezes after a moment
  ASSERT_EQ(engine().time().timeScale(), 0);
  // The name builds both paths: "Settings" gives Canvas/PausePanel/SettingsButton to tap and
  // Canvas/SettingsPanel to look for.
  for (const char* page : {"Settings", "Objective"}) {
    Tap(std::string("Canvas/PausePanel/") + page + "Button");
    ASSERT_TRUE(Shows(std::string("Canvas/") + page + "Panel")) << page;
    EXPECT_TRUE(Esc()) << page;
    EXPECT_FALSE(Shows(std::string("Canvas/") + page + "Panel")) << page;
    EXPECT_TRUE(Shows("Canvas/PausePanel")) << "back from " << page;
  }
  EXPECT_TRUE(Esc());
  EXPECT_FALSE(Shows("Canvas/PausePanel"));
  EXPECT_GT(engine().time().timeScale(), 0) << "resumed";
}

TEST_F(MenuBackTest, EscGoesBackFromEachPanelAndAsksToLeaveFromTheMainOne) {
  struct Case {
    std::vector<std::string> taps;  // from the main panel to the panel under test
    const char* panel;
  };
  // The mission tab is two taps deep, and its panel lies inside the selection panel. One Esc must
  // still lead to the main panel, not just to the previous tab.
  const Case cases[] = {
      {{"Canvas/MainMenuPanel/OptionsButton"}, "Canvas/OptionPanel"},
      {{"Canvas/MainMenuPanel/CreditsButton"}, "Canvas/CreditsPanel"},
      {{"Canvas/MainMenuPanel/PlayButton"}, "Canvas/SelectionPanel"},
      {{"Canvas/MainMenuPanel/PlayButton", "Canvas/SelectionPanel/TabBar/MissionTab"},
       "Canvas/SelectionPanel/MapSelectionPanel"},
      {{"Canvas/MainMenuPanel/ExitButton"}, "Canvas/ExitPanel"},
  };
  // All cases share one game, so each must end on the main panel or the taps of the next would
  // start from the wrong place.
  for (const Case& c : cases) {
    for (const std::string& tap : c.taps) Tap(tap);
    ASSERT_TRUE(Shows(c.panel)) << c.panel;
    EXPECT_TRUE(Esc()) << c.panel;
    EXPECT_FALSE(Shows(c.panel)) << c.panel << " stays after Esc";
    EXPECT_TRUE(Shows("Canvas/MainMenuPanel")) << "back from " << c.panel;
    EXPECT_FALSE(Shows("Canvas/SelectionPanel")) << "back from " << c.panel;
  }
  EXPECT_TRUE(Esc());
  EXPECT_TRUE(Shows("Canvas/ExitPanel")) << "Esc on the main panel asks to leave";
  // Esc only opens the question; quitting itself must not have been requested.
  EXPECT_FALSE(engine().application().quitRequested());
  EXPECT_TRUE(Esc());
  EXPECT_FALSE(Shows("Canvas/ExitPanel")) << "and Esc again says no";
}

TEST_F(MenuBackTest, EscDoesNothingWhileAMissionLoadsOrWithoutEsc) {
  Tap("Canvas/MainMenuPanel/OptionsButton");
  // A frame without input, so that the refusal below is due to the missing key alone.
  Frame();
  EXPECT_FALSE(app::GoBackAfterEscape(engine())) << "no Esc, no back";
  EXPECT_TRUE(Shows("Canvas/OptionPanel"));
  // Switched on by hand, which gives the state of a loading mission without starting one.
  engine().FindPath("Canvas/LoadingPanel")->SetActive(true);
  EXPECT_FALSE(Esc());
  EXPECT_TRUE(Shows("Canvas/OptionPanel")) << "the loading screen keeps Esc";
}

TEST(MenuBack, OnlyTheMenuSceneGoesBack) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  // The paths match the main menu's, down to the exit button; only the scene name differs, so the
  // refusal must come from the name.
  engine.scenes().AddSceneText("Elsewhere", R"({"objects": [{"name": "Canvas", "children": [
      {"name": "MainMenuPanel", "children": [{"name": "ExitButton", "components": [{"type": "Button"}]}]}]}]})");
  ASSERT_TRUE(engine.scenes().LoadNow("Elsewhere"));
  // Counted apart from the return value, as a click could happen even though GoBack returns false.
  int clicks = 0;
  engine.FindPath("Canvas/MainMenuPanel/ExitButton")
      ->GetComponent<engine::Button>()
      ->onClick.AddListener([&] { ++clicks; });
  EXPECT_FALSE(app::GoBack(engine));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
