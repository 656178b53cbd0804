// The main menu controller on a small menu: which panels each handler leaves showing, with or without a
// click and a native-ad request; the first-start quality rule; the settings sliders; the music switch.
#include "menus/main_menu_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/sound_manager.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/slider.h"
#include "tests/menus/menu_fixture.h"

namespace {

using menustest::SceneOf;

// MenuScene passes this same path as the music button's argument and OnMusicButton finds the
// marker by it, so the object's name, that argument and this constant must change together.
constexpr char kMarker[] = "Menu/MusicButton/MusicOff";

// Builds one slider whose change event is bound to a MainMenuManager handler without an "arg", so
// the handler works on the slider's new value. Each slider starts at 1, which lets a test tell a
// scene value from a stored one.
std::string Setting(const std::string& name, const std::string& handler, float max) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Slider", "maxValue": )" +
         std::to_string(max) +
         R"(, "value": 1, "onValueChanged": [{"target": "Controller", "call": "MainMenuManager.)" + handler +
         R"("}]}]})";
}

// Main, Selection, Map and Options all start active here, so a lone Main after opening is the
// controller's doing and not the scene's. Quality ends at 2.99 because the level is the value with
// its fraction cut off: 2.99 still gives level 2, the highest one these tests expect.
// OnMusicButton is bound twice, by the slider without an argument and by the button with a path,
// and it must tell the two apart.
std::string MenuScene() {
  return SceneOf(R"(
    {"name": "Menu", "children": [
      {"name": "Main"}, {"name": "Selection"}, {"name": "Map"}, {"name": "Credits", "active": false},
      {"name": "Exit", "active": false},
      {"name": "Options", "children": [)" +
                 Setting("Quality", "OnSetQuality", 2.99f) + ", " + Setting("Music", "OnMusicButton", 1) +
                 ", " + Setting("Sound", "OnSoundButton", 1) + ", " +
                 Setting("Sensitivity", "OnMouseSensitivitySlider", 5) + R"(]},
      {"name": "MusicButton", "components": [{"type": "Button", "onClick": [
        {"target": "Controller", "call": "MainMenuManager.OnMusicButton", "arg": "Menu/MusicButton/MusicOff"}]}],
       "children": [{"name": "MusicOff", "active": false}]}]},
    {"name": "Controller", "components": [
      {"type": "AudioSource", "clip": "sounds/menu_music.wav", "loop": true, "playOnAwake": true},
      {"type": "MainMenuManager", "mainMenuPanel": "Menu/Main", "selectionPanel": "Menu/Selection",
       "mapSelectionPanel": "Menu/Map", "optionPanel": "Menu/Options", "creditsPanel": "Menu/Credits",
       "exitPanel": "Menu/Exit", "qualitySlider": "Menu/Options/Quality", "musicSlider": "Menu/Options/Music",
       "soundSlider": "Menu/Options/Sound", "mouseSensitivitySlider": "Menu/Options/Sensitivity"}]})");
}

class MainMenuManagerTest : public menustest::MenuTest {
 protected:
  // Collects the panels that are active in the hierarchy, by short name, so a comparison with the
  // expected set catches a panel wrongly left open as well as one wrongly closed.
  std::set<std::string> Showing() {
    std::set<std::string> shown;
    for (const char* panel : {"Main", "Selection", "Map", "Options", "Credits", "Exit"}) {
      if (Active(std::string("Menu/") + panel)) shown.insert(panel);
    }
    return shown;
  }
  // Needs an open menu and the name of a child of Options. OpenMenu rebuilds the scene, so fetch
  // the slider again after it rather than keep the reference.
  engine::Slider& SliderAt(const std::string& name) {
    return *At("Menu/Options/" + name)->GetComponent<engine::Slider>();
  }
  // The menu music plays from the controller's own source, which is built anew with each menu
  // scene, while Shared() belongs to the sound service of the start-up scene. The two volumes are
  // therefore independent.
  engine::AudioSource& Music() { return *At("Controller")->GetComponent<engine::AudioSource>(); }
  engine::AudioSource& Shared() { return *SoundManager::Instance->_sound; }
};

TEST_F(MainMenuManagerTest, HandlersTable) {
  struct Case {
    std::vector<std::string> before;  // handlers run first, uncounted
    std::string handler;
    std::set<std::string> showing;
    // Counted for the handler under test alone; what the handlers in `before` play or request is
    // dropped first.
    int clicks, ads;
  };
  // Each row starts from a newly opened menu. In the row with OnOptionButton before OnExitButton,
  // the first call leaves only Options, the second adds Exit on top, and just that second call's
  // click and ad are counted.
  const Case cases[] = {
      {{}, "OnPlayButton", {"Selection"}, 1, 1},
      {{}, "OnOptionButton", {"Options"}, 0, 1},
      {{}, "OnCreditsButton", {"Credits"}, 1, 1},
      {{}, "OnExitButton", {"Main", "Exit"}, 1, 1},
      {{}, "OnNoButton", {"Main"}, 1, 1},
      {{}, "unlockmission", {"Main"}, 0, 1},
      {{}, "OnRateButton", {"Main"}, 0, 0},
      {{}, "OnShareButton", {"Main"}, 0, 0},
      {{}, "OnMoreButton", {"Main"}, 0, 0},
      // Exit over Options leaves the options showing; No then hides both.
      {{"OnOptionButton"}, "OnExitButton", {"Options", "Exit"}, 1, 1},
      {{"OnOptionButton", "OnExitButton"}, "OnNoButton", {"Main"}, 1, 1},
      // The credits are not in the group that EnablePanel hides; their own Back takes them away.
      {{"OnCreditsButton"}, "OnNoButton", {"Main", "Credits"}, 1, 1},
      {{"OnCreditsButton"}, "OnCreditsBackButton", {"Main"}, 1, 1},
      {{}, "OnYesButton", {"Main"}, 0, 1},  // last: the quit request stays
  };
  for (const Case& c : cases) {
    // Reloading resets the panels between rows, but the save record and the application belong to
    // the engine of the whole test and carry over. That is why the row that requests a quit has to
    // stay at the end.
    OpenMenu(MenuScene());
    const std::string label = c.handler + " after " + std::to_string(c.before.size()) + " handler(s)";
    EXPECT_EQ(Showing(), std::set<std::string>{"Main"})
        << label << ": creation shows the main menu panel only";
    for (const auto& handler : c.before) Call("MainMenuManager", handler);
    // Must stand between the preparing handlers and the tested one, or a row such as OnNoButton
    // after two handlers would count their ads too.
    ResetCounts();
    Call("MainMenuManager", c.handler);
    EXPECT_EQ(Showing(), c.showing) << label;
    EXPECT_EQ(Clicks(), c.clicks) << label;
    EXPECT_EQ(NativeAds(), c.ads) << label;
    // Checked on each row, so a handler other than OnYesButton that asked to quit would fail at
    // its own row.
    EXPECT_EQ(engine_.application().quitRequested(), c.handler == "OnYesButton") << label;
    // 0xFFFF sets the low sixteen bits, one for each of missions 0 to 15.
    if (c.handler == "unlockmission") {
      EXPECT_EQ(Record().levelUnlocked, 0xFFFF) << label;
    }
  }
}

TEST_F(MainMenuManagerTest, FirstStartDropsToTheLowestQualityOnceSaved) {
  auto& application = engine_.application();
  // Level 2 is set before each opening so that a later 0 can only come from the menu's start, and
  // a later 2 means that the start left the level alone.
  application.SetQualityLevel(2);
  OpenMenu(MenuScene());
  EXPECT_EQ(application.GetQualityLevel(), 0) << "a new installation starts at the lowest level";
  // The flag is now false in memory but still true in the store. This gap is what the next steps
  // rely on.
  EXPECT_FALSE(Record().oneTime);
  EXPECT_NE(Stored().find("<oneTime>true</oneTime>"), std::string::npos) << "the flag is not saved here";

  // The next run reads the store again.
  application.SetQualityLevel(2);
  // Load replaces the record in memory with the stored one, which brings oneTime back to true. It
  // has to run before OpenMenu, because the menu decides at its start.
  Call("SaveManager", "Load");
  OpenMenu(MenuScene());
  EXPECT_EQ(application.GetQualityLevel(), 0)
      << "until a save, every start of the game applies level 0 again";

  // The slider's handler writes the whole record, so the cleared oneTime goes to the store along
  // with the sensitivity. This slider is used because it does not touch the quality level being
  // tested.
  SliderAt("Sensitivity").set_value(3);  // any save
  application.SetQualityLevel(2);
  Call("SaveManager", "Load");
  OpenMenu(MenuScene());
  EXPECT_EQ(application.GetQualityLevel(), 2) << "after a save later starts leave the level alone";
}

TEST_F(MainMenuManagerTest, SlidersStoreTheirSettings) {
  OpenMenu(MenuScene());
  struct Case {
    std::string slider;
    float value;
    std::string stored;
    int qualityLevel;
  };
  // The order matters: 2.7 gives level 2, 0.99 is cut to 0 and not rounded to 1, and the remaining
  // rows expect the 0 that the second row left behind. A new Quality row at the end would need its
  // own level.
  const Case cases[] = {
      {"Quality", 2.7f, "<quality>2.7</quality>", 2},
      {"Quality", 0.99f, "<quality>0.99</quality>", 0},
      {"Music", 0.25f, "<musicLevel>0.25</musicLevel>", 0},
      {"Sound", 0.5f, "<soundLevel>0.5</soundLevel>", 0},
      {"Sensitivity", 3.5f, "<mouseSensitivity>3.5</mouseSensitivity>", 0},
  };
  for (const Case& c : cases) {
    SliderAt(c.slider).set_value(c.value);
    // No frame runs between moving the slider and reading the store, so the save has to happen
    // inside the change handler.
    EXPECT_NE(Stored().find(c.stored), std::string::npos) << c.slider << " " << c.value << ": saved at once";
    EXPECT_EQ(engine_.application().GetQualityLevel(), c.qualityLevel) << c.slider << " " << c.value;
  }
  // These read the values left by the Music and Sound rows above; both sources keep them while the
  // later rows run.
  EXPECT_FLOAT_EQ(Music().volume(), 0.25f) << "the music slider sets the menu music";
  EXPECT_FLOAT_EQ(Shared().volume(), 0.5f) << "the sound slider sets the shared source";
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(NativeAds(), 0) << "sliders ask for no ad";
}

// Converting a NaN or a float beyond the int range to int is undefined in C++, so the handler has
// to bring the value into 0 to 2 before it converts.
TEST_F(MainMenuManagerTest, AQualityThatIsNoNumberPicksALevelInRange) {
  OpenMenu(MenuScene());
  const struct {
    std::string value;
    // The first opening has already set level 0, and the rows then expect 0, 2, 0, 2. From the
    // second row on, each one must move the level, so a handler that ignored its input would fail.
    int level;
  } cases[] = {{"nan", 0}, {"inf", 2}, {"-inf", 0}, {"1e30", 2}};
  for (const auto& c : cases) {
    Call("MainMenuManager", "OnSetQuality", c.value);
    EXPECT_EQ(engine_.application().GetQualityLevel(), c.level) << c.value;
  }
}

TEST_F(MainMenuManagerTest, StartAppliesTheStoredVolumesAndOptionsShowTheStoredSettings) {
  // The record is filled before the menu opens because the stored volumes are applied at the
  // menu's start. The numbers differ from the sliders' scene value of 1, so each source of a value
  // can be told apart.
  Record().musicLevel = 0.3f;
  Record().soundLevel = 0.4f;
  Record().quality = 1.5f;
  Record().mouseSensitivity = 4;
  OpenMenu(MenuScene());
  EXPECT_FLOAT_EQ(Music().volume(), 0.3f);
  EXPECT_FLOAT_EQ(Shared().volume(), 0.4f);
  EXPECT_FLOAT_EQ(SliderAt("Quality").value(), 1) << "the sliders keep their scene values until Options";

  // Taken after opening, so a save made by the menu's own start does not count as a change made by
  // the options panel.
  const std::string before = Stored();
  Call("MainMenuManager", "OnOptionButton");
  EXPECT_FLOAT_EQ(SliderAt("Quality").value(), 1.5f);
  EXPECT_FLOAT_EQ(SliderAt("Music").value(), 0.3f);
  EXPECT_FLOAT_EQ(SliderAt("Sound").value(), 0.4f);
  EXPECT_FLOAT_EQ(SliderAt("Sensitivity").value(), 4);
  EXPECT_EQ(Stored(), before) << "showing the stored values runs no handler and saves nothing";
  // A stored quality of 1.5 would give level 1, so the 0 left by the first start shows that
  // filling the slider did not run OnSetQuality.
  EXPECT_EQ(engine_.application().GetQualityLevel(), 0) << "nor re-applies the stored quality";
}

TEST_F(MainMenuManagerTest, MutedMusicStaysMutedWhenItsSliderMoves) {
  OpenMenu(MenuScene());
  // The tap sends the marker's path to OnMusicButton, which takes it as the mute switch: the
  // source is muted and the marker shown together.
  ASSERT_TRUE(Tap("Menu/MusicButton"));
  EXPECT_TRUE(Music().mute);
  EXPECT_TRUE(Active(kMarker));
  EXPECT_EQ(Clicks(), 0) << "muting plays no click";
  EXPECT_EQ(NativeAds(), 1);

  // The same handler now receives a number, so it stores and applies a volume and leaves the mute
  // flag and the marker as they are.
  SliderAt("Music").set_value(0.6f);
  EXPECT_NE(Stored().find("<musicLevel>0.6</musicLevel>"), std::string::npos);
  EXPECT_TRUE(Music().mute) << "the slider changes the volume, not the switch";

  // Separates the second tap from the first, since only the tap that turns the music on again
  // plays a click.
  ResetCounts();
  ASSERT_TRUE(Tap("Menu/MusicButton"));
  EXPECT_FALSE(Music().mute);
  EXPECT_FALSE(Active(kMarker));
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(NativeAds(), 1);
  // The volume chosen while muted is in force once the music is back.
  EXPECT_FLOAT_EQ(Music().volume(), 0.6f);
}

// The handler reads its text argument as a volume if it is a number and as the path of a marker
// object otherwise. An unknown path throws before the mute flag is switched, so the music and its
// marker cannot fall out of step.
TEST_F(MainMenuManagerTest, MusicHandlerNamesAVolumeOrAnObject) {
  OpenMenu(MenuScene());
  Call("MainMenuManager", "OnMusicButton", std::string("0.75"));
  EXPECT_FLOAT_EQ(Record().musicLevel, 0.75f);
  EXPECT_THROW(Call("MainMenuManager", "OnMusicButton", std::string("Menu/NoSuchMarker")),
               engine::FieldError);
  EXPECT_FALSE(Music().mute) << "an unknown marker changes nothing";
}

}  // namespace
