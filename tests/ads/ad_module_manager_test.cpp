// The chest module manager on the real prefab: the orientation choice, the show guard (ad switch, once per
// installation, cool-down) with its delayed form, the host's SetEnableAD and HideChestPanel, registration and
// the detached stand-in, and the reward that unlocks a button.
#include "ads/ad_module_manager.h"

#include <gtest/gtest.h>

#include "ads/ad_button.h"
#include "platform/engine/preferences.h"
#include "tests/ads/chest_fixture.h"

namespace {

using adstest::AdModuleManager;
using adstest::ChestWorld;
using adstest::kLandscape;
using adstest::kPortrait;
using engine::Log;
using Lumo::AdModule::Orientation;

// Drives the manager by direct calls and by messages sent to it by name, then steps frames and
// looks at which panel is active. Delays and the cool-down run on game time, so nothing changes
// until a test steps. Seconds rounds to whole steps, 0.5 s being 25 of them. Open hands back a
// manager that has already run one frame, with the host calls and log emptied.
class AdModuleManagerTest : public adstest::ChestTest {
 protected:
  // Game time passes at one fixed step per frame.
  void Seconds(float seconds) { Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }
  // Switches the panel objects off without going through the manager, so a panel seen active later
  // can only come from a new showing.
  void HideBoth() {
    At(kLandscape)->SetActive(false);
    At(kPortrait)->SetActive(false);
  }
};

TEST_F(AdModuleManagerTest, PortraitAloneChoosesThePortraitPanel) {
  struct Case {
    Orientation orientation;
    const char* panel;
  };
  // Every orientation value except Portrait leads to the landscape panel, including
  // PortraitUpsideDown and Unknown.
  const Case cases[] = {{Orientation::Unknown, kLandscape},
                        {Orientation::Portrait, kPortrait},
                        {Orientation::PortraitUpsideDown, kLandscape},
                        {Orientation::LandscapeLeft, kLandscape},
                        {Orientation::LandscapeRight, kLandscape},
                        {Orientation::AutoRotation, kLandscape}};
  for (const Case& c : cases) {
    const int number = static_cast<int>(c.orientation);
    // The debug orientation is used in editor mode, and the scene text takes the enum as its
    // number.
    auto& manager =
        Open({.editor = true, .managerFields = "\"debugScreenOrientation\": " + std::to_string(number)});
    EXPECT_EQ(Field(manager, "ScreenOrientation"), std::to_string(number)) << "the editor's stand-in";
    // The reward is added before the showing and must land on the panel the orientation picks,
    // which is why the other panel's text is checked to be empty.
    manager.AddChestPanelReward([] {}, "only here");
    manager.ShowChestPanel();
    EXPECT_TRUE(Active(c.panel)) << "orientation " << number;
    EXPECT_EQ(Field(manager, "currentChestPanel"), std::string(c.panel)) << number;
    const char* other = c.panel == kPortrait ? kLandscape : kPortrait;
    EXPECT_FALSE(Active(other)) << number;
    EXPECT_EQ(Field(Panel(c.panel), "rewardString"), "only here") << number;
    EXPECT_EQ(Field(Panel(other), "rewardString"), "") << "the other panel holds nothing, " << number;
  }
  // Outside the editor the device's screen decides: the headless screen is wider than tall.
  auto& manager = Open({});
  EXPECT_EQ(manager.ScreenOrientation(), Orientation::LandscapeLeft);
}

TEST_F(AdModuleManagerTest, OnceOnlyRefusesBothFormsOnceTheFlagIsStored) {
  // The cool-down is switched off so that only the stored flag can be the cause of a refusal.
  auto& manager = Open({.managerFields = R"("showChestOnlyOnce": true, "showChestHaveCD": false)"});
  manager.ShowChestPanel();
  EXPECT_TRUE(Active(kLandscape));
  EXPECT_EQ(engine().prefs().GetInt(AdModuleManager::kShownKey), 1) << "stored at the showing";
  HideBoth();
  manager.ShowChestPanel();
  // The delayed form is given a full second, well past its 0.3 s, so a showing that was merely
  // postponed would be seen.
  manager.ShowChestPanel(0.3f);
  Seconds(1);
  EXPECT_FALSE(Active(kLandscape)) << "refused, in this run";
  // A later run with the flag stored (as the preference store keeps it across restarts).
  auto& later = Open({.managerFields = R"("showChestOnlyOnce": true, "showChestHaveCD": false)"});
  engine().prefs().SetInt(AdModuleManager::kShownKey, 1);
  later.ShowChestPanel();
  later.ShowChestPanel(0.3f);
  Seconds(1);
  EXPECT_FALSE(Active(kLandscape));
  EXPECT_TRUE(Log::TakeTexts().empty()) << "a refusal leaves no message";
}

// The guard is checked when a request is made, not when its delay ends. A request that passed
// therefore shows later even if a cool-down has begun since, and that showing starts the cool-down
// afresh.
TEST_F(AdModuleManagerTest, TheCoolDownRefusesUntilItRunsOutButADelayedRequestThatPassedStillShows) {
  auto& manager = Open({.managerFields = R"("showChestHaveCD": true, "showChestCD": 10)"});
  manager.ShowChestPanel(5);  // passes now: no cool-down yet
  Seconds(1);
  EXPECT_FALSE(Active(kLandscape)) << "waiting its 5 s";
  manager.ShowChestPanel();
  EXPECT_TRUE(Active(kLandscape)) << "shown at once; the cool-down starts";
  EXPECT_EQ(Field(manager, "chestCDTimer"), "10");
  HideBoth();
  // Together with the first second this makes 5.1 s since the delayed request, 255 steps against
  // the 250 its 5 s need.
  Seconds(4.1f);
  EXPECT_TRUE(Active(kLandscape)) << "the delayed request shows after its delay, cool-down or not";
  HideBoth();
  manager.ShowChestPanel();
  // Its 0.1 s would run out within the 0.5 s stepped next, so a request that had been accepted
  // would show.
  manager.ShowChestPanel(0.1f);
  Seconds(0.5f);
  EXPECT_FALSE(Active(kLandscape)) << "both forms refused while cooling down";
  Seconds(10);  // 10.5 s after the delayed showing, which started the cool-down again
  manager.ShowChestPanel();
  EXPECT_TRUE(Active(kLandscape)) << "the cool-down is over";
  EXPECT_FALSE(engine().prefs().HasKey(AdModuleManager::kShownKey)) << "the cool-down is never stored";
}

TEST_F(AdModuleManagerTest, TheAdSwitchGatesTheShowingWhenAsked) {
  // With activeByEnableAD set, the guard also asks for EnableAD. The cool-down is off so that it
  // cannot be what refuses.
  auto& manager =
      Open({.editor = true, .managerFields = R"("activeByEnableAD": true, "showChestHaveCD": false)"});
  manager.ShowChestPanel();
  EXPECT_FALSE(Active(kLandscape)) << "EnableAD false; the editor does not read the host";
  engine().SendMessage("AdModuleManager", "SetEnableAD", "True");
  Steps(1);
  manager.ShowChestPanel();
  EXPECT_TRUE(Active(kLandscape));
}

TEST_F(AdModuleManagerTest, SetEnableADTakesTrueInAnyCaseAndNothingElse) {
  struct Case {
    const char* text;
    bool enabled;
  };
  // Case is ignored but spaces are not: "tRuE" enables, " true" does not. Any other text switches
  // ads off instead of being ignored.
  const Case cases[] = {{"true", true}, {"TRUE", true}, {"tRuE", true}, {" true", false}, {"true ", false},
                        {"yes", false}, {"1", false},   {"", false},    {"truee", false}};
  auto& manager = Open({.editor = true});
  for (const Case& c : cases) {
    // The switch is first set to the opposite of the expected value, so a message that did nothing
    // would fail in every row.
    manager.EnableAD = !c.enabled;
    engine().SendMessage("AdModuleManager", "SetEnableAD", c.text);
    Steps(1);
    EXPECT_EQ(manager.EnableAD, c.enabled) << "\"" << c.text << "\"";
  }
}

// Builds its scenes by hand because Open empties the log after the first frame, and the lines
// under test are written in that frame.
TEST_F(AdModuleManagerTest, StartReadsTheHostsSwitchOutsideTheEditorAndLogsAFailure) {
  android::DesktopHostConfig host;
  host.enableAD = true;
  UseHost(host);
  // Clears the editor flag, since in editor mode the manager does not read the host.
  world_ = {};
  StartEngine();
  StartFacade();
  Load("Menu", adstest::SceneOf(adstest::ChestModuleObject()));
  engine().Frame(adstest::kStep);
  EXPECT_TRUE(AdModuleManager::Instance().EnableAD);
  const adstest::Lines expected{"获取 EnableAD:True", "EnableAD : True"};
  EXPECT_EQ(Log::TakeTexts(), expected);

  host.activityClass = "";  // no current activity
  UseHost(host);
  Load("Menu", adstest::SceneOf(adstest::ChestModuleObject()));
  // Puts a value in place before the first frame, when the manager reads the host. The failed read
  // must leave it true and not fall back to false.
  AdModuleManager::Instance().SetEnableAD("true");  // before its start
  // Drops anything logged before the start, so the two lines counted below belong to it.
  Log::Clear();
  engine().Frame(adstest::kStep);
  const auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Exception) << "the failed read is logged";
  EXPECT_EQ(lines[1].text, "EnableAD : True") << "and the switch keeps its value";
}

TEST_F(AdModuleManagerTest, HideChestPanelWaitsItsSecondsOrHidesAtOnceForANonNumber) {
  // Without a cool-down the panel can be shown again for each text in the loop below.
  auto& manager = Open({.managerFields = R"("showChestHaveCD": false)"});
  manager.ShowChestPanel();
  // Spaces around the number are accepted here, unlike in SetEnableAD. The panel is looked at
  // after 20 steps and again after 30, either side of the 25 that 0.5 s takes.
  engine().SendMessage("AdModuleManager", "HideChestPanel", " 0.5 ");
  Seconds(0.4f);
  EXPECT_TRUE(Active(kLandscape)) << "still within its 0.5 s";
  Seconds(0.2f);
  EXPECT_FALSE(Active(kLandscape));

  // The whole text has to be a finite number in point notation: a unit after it, a comma, nan and
  // inf all count as no number. Each hides at once and logs one exception that quotes the text.
  for (const char* text : {"soon", "", "0.5s", "1,5", "nan", "inf"}) {
    manager.ShowChestPanel();
    Log::Clear();
    manager.HideChestPanel(text);
    EXPECT_FALSE(Active(kLandscape)) << "hidden at once: \"" << text << "\"";
    const auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u) << text;
    EXPECT_EQ(lines[0].level, engine::LogLevel::Exception) << text;
    EXPECT_NE(lines[0].text.find(std::string("\"") + text + "\""), std::string::npos) << lines[0].text;
  }
}

TEST_F(AdModuleManagerTest, TheManagerOfTheGameStartShowsThreeSecondsAfterStart) {
  Open({.managerFields = R"("showChestOnGameStart": true)"});
  // Open has already run one frame, so this looks after 146 steps and the next check after 156,
  // either side of the 150 that make 3 s.
  Seconds(2.9f);
  EXPECT_FALSE(Active(kLandscape));
  Seconds(0.2f);
  EXPECT_TRUE(Active(kLandscape));
}

TEST_F(AdModuleManagerTest, ALaterManagerTakesItselfOutAndWithoutOneADetachedManagerDoesNothing) {
  auto& first = Open({});
  engine::GameObject& extra = engine().CreateGameObject("AdModuleManager (2)");
  // Added while the first manager is registered, this one disables itself and leaves the
  // registration alone.
  auto* second = extra.AddComponent<AdModuleManager>();
  EXPECT_EQ(AdModuleManager::instance.get(), &first) << "the first stays registered";
  EXPECT_FALSE(second->enabled());
  second->ShowChestPanel();

  Load("Empty", adstest::SceneOf(""));
  EXPECT_FALSE(AdModuleManager::instance) << "gone with its scene";
  // With none registered, Instance returns a fresh unregistered manager, so callers need no null
  // check. What is set on it is lost to the next caller.
  AdModuleManager& detached = AdModuleManager::Instance();
  EXPECT_FALSE(AdModuleManager::instance) << "a detached manager never registers";
  detached.EnableAD = true;
  EXPECT_FALSE(AdModuleManager::Instance().EnableAD) << "each call makes a new one";
  int paid = 0;
  detached.AddChestPanelReward([&paid] { ++paid; }, "nothing to show it on");
  detached.ShowChestPanel();
  detached.ShowChestPanel(0.1f);
  detached.HideChestPanel("x");
  // Ten steps are 0.2 s, longer than the delayed request's 0.1 s, so a late showing or payment
  // would have happened by now.
  Steps(10);
  EXPECT_EQ(paid, 0);
}

TEST_F(AdModuleManagerTest, AButtonRewardUnlocksTheFirstVisibleButtonOfTheList) {
  auto& manager = Open({.managerFields = R"("showChestHaveCD": false)"});
  std::vector<engine::Handle<ADButton>> buttons;
  for (const char* key : {"skin.a", "skin.b", "skin.c"}) {
    engine::GameObject& object = engine().CreateGameObject(key);
    auto* button = object.AddComponent<ADButton>();
    button->adKeyType = AdKeyType::Input;
    button->key = key;
    buttons.push_back(button);
  }
  // The reward passes over hidden buttons, so skin.a must stay unset although it comes first in
  // the list.
  buttons[0]->gameObject().SetActive(false);  // already unlocked
  manager.AddChestPanelReward(buttons, "解锁皮肤");
  manager.ShowChestPanel();
  // Raising the panel's fill target leads to the payment; the 30 steps give it 0.6 s of game time.
  Panel().SetFillAmountTarget();
  Steps(30);
  EXPECT_FALSE(engine().prefs().HasKey("skin.a"));
  EXPECT_EQ(engine().prefs().GetInt("skin.b"), 1) << "the first visible one";
  EXPECT_FALSE(buttons[1]->gameObject().activeSelf());
  EXPECT_FALSE(engine().prefs().HasKey("skin.c")) << "only one";
}

}  // namespace
