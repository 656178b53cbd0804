// The mission HUD's handlers on the small mission scene with the run-long services beside it: which panels
// each handler leaves up, with or without a click and a native ad; the freezes of the pause menu and the
// objective screen and how every way back to play, restart and home withdraw them; the settings; the
// refill, grenade and multiplier rewards; the skip button; the game-over interstitial.
#include <functional>
#include <set>

#include "core/sound_manager.h"
#include "platform/backend/null_backend.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/slider.h"
#include "tests/ads/facade_fixture.h"
#include "tests/mission/mission_fixture.h"

namespace missiontest {
namespace {

// Showing() looks at these panels alone. A panel missing from this list would go unnoticed by the
// exact set comparisons below.
const char* const kPanels[] = {"GamePlayPanel",  "GamePause",    "PausePanel",        "SettingsPanel",
                               "ObjectivePanel", "AdDialogBox",  "GrenadeVideoPanel", "GameOverPanel",
                               "GameWinPanel",   "LoadingPanel", "TutorialPanel",     "Hints"};

// Scene text for the objects placed beside the mission. The list is joined by commas, so the sound
// object ends in one before the facade's text. Clicks() relies on the button sound's clip being
// named "click".
std::string Services() {
  return R"({"name": "SoundManager", "components": [
      {"type": "AudioSource", "clip": "sounds/mission_loop.wav"},
      {"type": "SoundManager", "_sound": "SoundManager", "buttonClick": "sounds/click.wav",
       "FireShot": "sounds/shot.wav"}]},)" +
         adstest::FacadeObject();
}

class HudTest : public MissionTest {
 protected:
  HudTest() {
    engine.scenes().SetDeterministic(true);
    // Gives the home button a scene to load; a single object is enough to check that the menu was
    // reached.
    engine.scenes().AddSceneText("MainMenu", R"({"objects": [{"name": "Menu"}]})");
  }

  // The mission scene with the services, past its first frame and (unless `tutorial`) its tutorial; the
  // counters start from there.
  void Open(int level = 0, bool tutorial = false) {
    LoadMission(level, MissionContent::Default(), Services());
    Frames(1);
    if (!tutorial) PassTutorial();
    Reset();
  }
  void PassTutorial() {
    // One press per page and one more to close, hence the <=: three pages take four presses.
    for (size_t i = 0; i <= Game()->tutorialImages.size(); ++i) Game()->NextTutorial();
  }
  // Starts a new count for Clicks() and LinesOf(). The backend's sound list is not emptied, just
  // its present length remembered, while the log is cleared.
  void Reset() {
    soundsSeen_ = Backend().soundEvents.size();
    engine::Log::Clear();
    lines_.clear();
  }

  // Returns the whole set of visible panels, so a comparison fails on a panel wrongly left up as
  // well as on one wrongly hidden.
  std::set<std::string> Showing() const {
    std::set<std::string> shown;
    for (const char* panel : kPanels) {
      if (Shown(std::string("Canvas/") + panel)) shown.insert(panel);
    }
    return shown;
  }

  // A registered operation, as a button calls it.
  void Call(const std::string& operation, const std::string& arg = "") {
    const engine::OperationInfo* op = engine.registry().Find("GameManager")->FindOperation(operation);
    // A failed ASSERT in a helper leaves just the helper: the test itself goes on after an unknown
    // operation name.
    ASSERT_NE(op, nullptr) << operation;
    // An operation without a parameter gets a null pointer, so a caller may pass an argument it
    // has no use for, as the handlers table does.
    op->call(*Game(), op->takesArgument ? &arg : nullptr);
  }

  // The cast is unchecked: it holds as long as the fixture's engine runs on the null backend.
  backend::NullBackend& Backend() { return static_cast<backend::NullBackend&>(engine.backend()); }
  // Counts plays of the click clip from the position remembered by the last Reset(); other sounds
  // and other kinds of event are passed over.
  int Clicks() {
    int clicks = 0;
    for (size_t i = soundsSeen_; i < Backend().soundEvents.size(); ++i) {
      const auto& e = Backend().soundEvents[i];
      clicks += e.kind == backend::SoundEvent::Kind::Play && e.clip == "click";
    }
    return clicks;
  }
  // Lines the bridge and the components wrote since the last reset that equal `line`.
  int LinesOf(const std::string& line) {
    // Taking the texts empties the log, so they are kept in lines_. Without that, asking for one
    // line would lose the others, and a later call could not count from the last Reset().
    for (auto& text : engine::Log::TakeTexts()) lines_.push_back(text);
    int n = 0;
    for (const auto& l : lines_) n += l == line;
    return n;
  }
  int NativeAds() { return LinesOf("ADShowNative"); }

  bool Watched() const { return VideoAdsManager::Instance->isVideoWatched; }
  std::string Stored() { return engine.prefs().GetString(SaveManager::kSaveKey, ""); }
  // 20 lies in the range that raises the refill offer. The frame lets the controller see it, which
  // puts up the dialog and freezes the world.
  void LowHealth() {
    Player()->hitPoints = 20;
    Frames(1);
  }
  // Meets both conditions of the objective win in mission 0, with its one soldier dead and the
  // document taken, then runs the frame on which the controller notices. The win panel itself
  // comes half a second later.
  void Win() {
    Hit("Missions/Mission0/Soldier0", "Body", 1000);
    Objectives()->isPickedUp = true;
    Frames(1);
  }
  std::string ActiveScene() const { return engine.scenes().GetActiveScene().name; }

 private:
  // Index of the first sound event that Clicks() counts.
  size_t soundsSeen_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(HudTest, HandlersTable) {
  using Setup = std::function<void()>;
  const Setup none = [] {};
  const Setup paused = [this] { Call("OnPauseButton"); };
  const Setup low = [this] { LowHealth(); };
  const Setup grenadeDialog = [this] { Call("EnablePanel", "Canvas/GrenadeVideoPanel"); };
  const Setup won = [this] {
    Win();
    // After 0.6 s the win panel is up (0.5 s) but the end freeze (1.0 s) has not come, so the time
    // scale of 0 expected in the multiplier row is the handler's own doing.
    Seconds(0.6);
  };
  // One handler call and what must hold right after it, before another frame. The clicks and ads
  // are those of the handler alone, as the counters restart after `before`.
  struct Case {
    const char* label;
    bool tutorial;  // the case starts on the tutorial instead of play
    Setup before;
    std::string handler;
    std::set<std::string> showing;
    int clicks, ads;
    float timeScale;
  };
  using S = std::set<std::string>;
  // The time scale column is the value at the return of the call. "pause" expects 1, since its
  // freeze comes half a second later, while "decline" expects 1 because the handler lifts the
  // freeze the offer made.
  const Case cases[] = {
      {"pause", false, none, "OnPauseButton", S{"GamePlayPanel", "GamePause", "PausePanel"}, 1, 1, 1},
      {"settings", false, paused, "OnSettingsPanel", S{"GamePlayPanel", "GamePause", "SettingsPanel"}, 1, 1,
       1},
      {"back to pause", false,
       [this] {
         Call("OnPauseButton");
         Call("OnSettingsPanel");
       },
       "OnPausePanel", S{"GamePlayPanel", "GamePause", "PausePanel"}, 1, 1, 1},
      {"objective", false, none, "OnObjectiveButton", S{"GamePlayPanel", "ObjectivePanel"}, 1, 1, 1},
      {"resume", false, paused, "OnResumeButton", S{"GamePlayPanel"}, 1, 0, 1},
      {"restart", false, paused, "OnRestartButton",
       S{"GamePlayPanel", "GamePause", "PausePanel", "LoadingPanel"}, 1, 1, 1},
      {"home", false, paused, "OnHomeButton", S{"GamePlayPanel", "GamePause", "PausePanel", "LoadingPanel"},
       1, 1, 1},
      {"hint", false, none, "OnHintsEnableButton", S{"GamePlayPanel", "Hints"}, 0, 0, 1},
      {"decline", false, low, "OnCloseButton", S{"GamePlayPanel"}, 0, 0, 1},
      // No real ads: the facade answers at once and the refill follows on the next frame.
      {"refill video", false, low, "OnRefillHealthButton", S{"GamePlayPanel", "AdDialogBox"}, 1, 0, 1},
      {"refill", false, low, "WatchHealthVideo", S{"GamePlayPanel"}, 1, 0, 1},
      {"grenade dialog", false, none, "EnablePanel", S{"GamePlayPanel", "GrenadeVideoPanel"}, 0, 0, 1},
      {"grenade video", false, grenadeDialog, "WatchGrenadeVideo", S{"GamePlayPanel"}, 1, 0, 1},
      {"grenade cancel", false, grenadeDialog, "OnCancelGrenadeVideo", S{"GamePlayPanel"}, 1, 0, 1},
      {"multiplier", false, won, "OnMultiplayRewardButton", S{"GamePlayPanel", "GameWinPanel"}, 1, 0, 0},
      {"skip", true, none, "OnSkipButton", S{"GamePlayPanel"}, 0, 0, 1},
      {"next page", true, none, "NextTutorial", S{"GamePlayPanel", "TutorialPanel"}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Each case gets a new mission, so panels, flags and pending freezes of one row cannot reach
    // the next.
    Open(0, c.tutorial);
    if (c.tutorial) engine.time().set_timeScale(0);  // as the tutorial's own component does
    c.before();
    // Drops the clicks and ad requests made by the preparation. In "back to pause" two earlier
    // presses would otherwise count as well.
    Reset();
    // The path goes to each handler, but Call() hands it on just to an operation that takes an
    // argument.
    Call(c.handler, "Canvas/GrenadeVideoPanel");
    EXPECT_EQ(Showing(), c.showing) << c.label;
    EXPECT_EQ(Clicks(), c.clicks) << c.label;
    EXPECT_EQ(NativeAds(), c.ads) << c.label;
    EXPECT_EQ(TimeScale(), c.timeScale) << c.label;
    Frames(3);  // a load the case started ends before the next case opens the mission
  }
}

TEST_F(HudTest, EnablePanelByPathRefusesAnUnknownPath) {
  Open();
  // This overload looks the panel up by its path; the other tests pass the panel object itself.
  EXPECT_THROW(Game()->EnablePanel(std::string("Canvas/NoSuchPanel")), engine::FieldError);
  EXPECT_EQ(Showing(), std::set<std::string>{"GamePlayPanel"}) << "nothing hidden for a bad path";
}

struct ResumeCase {
  double pausedFor;
  const char* label;
};

TEST_F(HudTest, PauseFreezesAfterHalfASecondAndResumeRunsAtOnceWithNoFreezeLeft) {
  for (const ResumeCase& c : {ResumeCase{0.2, "before the freeze"}, ResumeCase{1.5, "after it"}}) {
    Open();
    Call("OnPauseButton");
    // Just short of the 0.5 s at which the pause's freeze falls due.
    Seconds(0.45);
    EXPECT_EQ(TimeScale(), 1) << c.label << ": the world runs on under the menu";
    Seconds(c.pausedFor - 0.45);
    // The 1.5 s case alone has passed the moment of the freeze; in the other one it is still
    // pending when resume is pressed.
    if (c.pausedFor > 0.5) {
      EXPECT_EQ(TimeScale(), 0) << c.label << ": frozen 0.5 s after the press";
      const double frozenAt = engine.time().timeAsDouble();
      Seconds(0.5);
      // Exact equality is right here: at time scale 0 a frame adds nothing to game time.
      EXPECT_EQ(engine.time().timeAsDouble(), frozenAt) << "no game time passes while paused";
    }
    Call("OnResumeButton");
    EXPECT_EQ(TimeScale(), 1) << c.label << ": resumed at once";
    // Two seconds are well beyond the 0.5 s delay, so a freeze that resume failed to withdraw
    // would show by now.
    Seconds(2);
    EXPECT_EQ(TimeScale(), 1) << c.label << ": no freeze pending under the play HUD";
    EXPECT_EQ(Showing(), std::set<std::string>{"GamePlayPanel"}) << c.label;
  }
}

TEST_F(HudTest, TheObjectiveScreenShowsAtOnceAndFreezesAfterThreeTenths) {
  Open();
  Call("OnObjectiveButton");
  EXPECT_TRUE(Shown("Canvas/ObjectivePanel"));
  EXPECT_TRUE(Shown("Canvas/ObjectivePanel/Objective0")) << "mission 0's line";
  Seconds(0.25);
  EXPECT_EQ(TimeScale(), 1);
  // 0.25 s and then 0.35 s after the press, one on each side of the 0.3 s delay.
  Seconds(0.1);
  EXPECT_EQ(TimeScale(), 0);
  Call("OnPausePanel");
  EXPECT_EQ(TimeScale(), 0) << "back to the pause menu leaves the world frozen";
}

// Two freezes are pending at once, the pause's after 0.5 s and the objective's after 0.3 s. Each
// handler here must cancel both, whichever panel it was pressed from.
TEST_F(HudTest, EveryWayBackToPlayWithdrawsThePendingFreezes) {
  using Setup = std::function<void()>;
  struct Case {
    const char* handler;
    Setup offer;  // what brings the handler's panel up after the pause
  };
  const Setup none = [] {};
  const Setup low = [this] { LowHealth(); };
  // The last three handlers answer the refill offer, so low health brings its dialog up first.
  // That offer freezes the world by itself, so they must also set the time scale back to 1.
  const Case cases[] = {{"OnResumeButton", none},       {"OnHintsEnableButton", none},
                        {"OnCancelGrenadeVideo", none}, {"WatchGrenadeVideo", none},
                        {"OnCloseButton", low},         {"WatchHealthVideo", low},
                        {"OnRefillHealthButton", low}};
  for (const Case& c : cases) {
    Open();
    Call("OnPauseButton");
    Call("OnObjectiveButton");
    // Kept short so that both freezes are still ahead when the handler runs; after them the test
    // would check a plain resume instead of a withdrawal.
    Frames(6);
    c.offer();
    Call(c.handler);
    Frames(1);  // a refill comes on the frame after its reward
    ASSERT_EQ(TimeScale(), 1) << c.handler;
    // One second outlasts both delays, 0.3 s and 0.5 s.
    Seconds(1);
    EXPECT_EQ(TimeScale(), 1) << c.handler << ": neither the pause's nor the objective's freeze comes";
  }
}

// Resume must withdraw the freezes of the menus but not the one belonging to the lost mission,
// though both are pending at the same time.
TEST_F(HudTest, AResumeBeforeTheEndPanelKeepsTheEndSequencesFreeze) {
  Open();
  Player()->hitPoints = 0.5f;
  Frames(1);
  const double lostAt = engine.time().timeAsDouble();
  Call("OnPauseButton");
  // The pause's freeze is still pending here, as is the one scheduled by the loss.
  Seconds(0.2);
  Call("OnResumeButton");
  while (TimeScale() != 0 && engine.time().timeAsDouble() < lostAt + 2) Frames(1);
  // The tolerance is one and a half frames at 60 per second, since the freeze can be seen only at
  // a frame's end.
  EXPECT_NEAR(engine.time().timeAsDouble() - lostAt, 1.0, 1.5 / 60) << "the loss still freezes at 1.0 s";
  EXPECT_TRUE(Shown("Canvas/GameOverPanel"));
}

struct LeaveCase {
  const char* handler;
  const char* scene;
  double pausedFor;  // seconds between the pause and the press
};

// Leaving the mission must hold three things off while the scene loads: the pause's pending
// freeze, a new low-health offer and a second press of the button.
TEST_F(HudTest, RestartAndHomeFromThePauseMenuReachTheirSceneAtTimeScaleOne) {
  // Pressed 0.25 s after the pause, the pause's freeze falls due in the next frame, while the scene loads.
  for (const LeaveCase& c :
       {LeaveCase{"OnHomeButton", "MainMenu", 0.25}, LeaveCase{"OnHomeButton", "MainMenu", 1},
        LeaveCase{"OnRestartButton", "GamePlay", 0.25}}) {
    Open();
    // The handle turns false once the old controller is destroyed, which is how the loop below
    // learns that the load is over.
    engine::Handle<GameManager> old = Game();
    Call("OnPauseButton");
    // One long frame instead of many short ones. In the 1 s case the freeze has already come, so
    // the handler itself must bring the time scale back to 1.
    engine.Frame(c.pausedFor);
    // Forgets the pause's own click, leaving the two presses below to be counted.
    Reset();
    Call(c.handler);
    EXPECT_EQ(TimeScale(), 1) << c.handler;
    Call(c.handler);
    // At 20 hit points the controller would normally show its offer and freeze the world on the
    // next frame.
    Player()->hitPoints = 20;  // low while the load runs
    for (int i = 0; i < 10 && old; ++i) {
      // The long first frame takes the early cases from 0.25 s to 0.55 s after the pause, past the
      // 0.5 s at which its freeze falls due. The later frames are of normal length.
      engine.Frame(i == 0 ? 0.3 : 1.0 / 60);
      // Asked again after the frame, because the load may have ended in it and taken the old
      // scene's panels along.
      if (old) {
        EXPECT_TRUE(Shown("Canvas/LoadingPanel")) << c.handler << ": nothing covers the loading screen";
        EXPECT_EQ(TimeScale(), 1) << c.handler << ": no offer or freeze while leaving";
      }
    }
    ASSERT_FALSE(old) << c.handler;
    EXPECT_EQ(ActiveScene(), c.scene);
    EXPECT_EQ(Clicks(), 1) << c.handler << ": a second press starts no second load";
    if (std::string(c.scene) == "MainMenu") {
      // Long enough for a pause freeze carried over into the menu to take effect.
      Seconds(1);
      EXPECT_EQ(TimeScale(), 1) << c.handler << ": the menu runs";
    }
  }
}

TEST_F(HudTest, RestartPlaysTheSameMissionAfreshOnItsTutorial) {
  Open(2);
  // The restarted scene takes its mission index from the save, so mission 2 has to be stored
  // before the restart.
  Save()->Save();
  // Gives the first run a kill and a reward, so the zeros after the restart mean something.
  Hit("Missions/Mission2/Soldier2", "Body", 1000);
  Frames(1);
  ASSERT_EQ(Game()->enemyKilled, 1);
  ASSERT_EQ(Game()->currentReward, 100);
  Call("OnRestartButton");
  Frames(3);
  ASSERT_EQ(ActiveScene(), "GamePlay");
  // The new controller puts up its mission and tutorial on its first frame.
  Frames(1);
  EXPECT_EQ(Game()->enemyKilled, 0);
  EXPECT_EQ(Game()->currentReward, 0);
  EXPECT_TRUE(Shown("Missions/Mission2")) << "the same mission index from the save";
  EXPECT_TRUE(Shown("Canvas/TutorialPanel")) << "on its tutorial pages";
  EXPECT_TRUE(Shown("Missions/Mission2/Soldier2/Model/Body")) << "the soldier is back";
}

TEST_F(HudTest, SettingsAreStoredAndAppliedAtOnce) {
  Open();
  auto& application = engine.application();
  // Ties each slider to the text it must leave in the save and to the value its user ends up with.
  // The two differ for quality: 2.7 is stored whole but applied as level 2, the fraction cut off
  // rather than rounded.
  struct Case {
    const char* slider;
    float value;
    const char* stored;
    float applied;
    std::function<float()> engineValue;  // where the game applies it
  };
  const Case cases[] = {
      {"Quality", 2.7f, "<quality>2.7</quality>", 2,
       [&application] { return static_cast<float>(application.GetQualityLevel()); }},
      {"Music", 0.25f, "<musicLevel>0.25</musicLevel>", 0.25f,
       [this] { return ComponentAt<engine::AudioSource>("GameManager")->volume(); }},
      {"Sound", 0.5f, "<soundLevel>0.5</soundLevel>", 0.5f,
       [] { return SoundManager::Instance->_sound->volume(); }},
      {"Sensitivity", 3.5f, "<mouseSensitivity>3.5</mouseSensitivity>", 3.5f,
       [this] { return Save()->state.mouseSensitivity; }},
  };
  for (const Case& c : cases) {
    // Setting the value stands for the player's drag. No save is called afterwards, so the stored
    // text must come from the slider's own handler.
    ComponentAt<engine::Slider>(std::string("Canvas/SettingsPanel/") + c.slider)->set_value(c.value);
    EXPECT_NE(Stored().find(c.stored), std::string::npos) << c.slider << ": saved at once";
    EXPECT_FLOAT_EQ(c.engineValue(), c.applied) << c.slider;
  }
  EXPECT_FLOAT_EQ(Save()->state.quality, 2.7f) << "the stored quality keeps its fraction";
}

TEST_F(HudTest, TheSettingsSlidersShowTheStoredValuesEachTimeThePanelOpens) {
  Open();
  auto slider = [this](const char* name) {
    return ComponentAt<engine::Slider>(std::string("Canvas/SettingsPanel/") + name)->value();
  };
  // The second pass halves the values, for example quality from 1.5 to 0.75. Sliders filled on the
  // first opening alone would still show the old ones.
  for (float scale : {1.0f, 0.5f}) {
    SaveState& record = Save()->state;
    record.quality = 1.5f * scale;
    record.musicLevel = 0.4f * scale;
    record.soundLevel = 0.6f * scale;
    record.mouseSensitivity = 4 * scale;
    // The record was changed in memory without saving, so it now differs from the stored text. If
    // filling the sliders counted as a change of setting, the save it causes would alter that
    // text.
    const std::string before = Stored();
    Call("OnPauseButton");
    Call("OnSettingsPanel");
    EXPECT_FLOAT_EQ(slider("Quality"), 1.5f * scale);
    EXPECT_FLOAT_EQ(slider("Music"), 0.4f * scale);
    EXPECT_FLOAT_EQ(slider("Sound"), 0.6f * scale);
    EXPECT_FLOAT_EQ(slider("Sensitivity"), 4 * scale);
    EXPECT_EQ(Stored(), before) << "showing the values is no change of setting";
    // Closes the menu so that the next pass opens the settings panel anew.
    Call("OnResumeButton");
  }
}

TEST_F(HudTest, TheRefillVideoRefillsOnTheNextFrame) {
  Open();
  LowHealth();
  ASSERT_EQ(TimeScale(), 0);
  // The facade answers within the call, so the watched flag and the refill purpose are both set
  // before a frame has run. The controller pays on its next frame.
  Call("OnRefillHealthButton");
  EXPECT_TRUE(Watched());
  EXPECT_TRUE(Game()->isRefillVideo);
  Frames(1);
  EXPECT_EQ(Player()->hitPoints, Player()->maximumHitPoints);
  EXPECT_EQ(Showing(), std::set<std::string>{"GamePlayPanel"});
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Watched()) << "the video is spent on the refill";
}

// Follows one watched video through a whole mission: it stays unspent after the grenade dialog,
// must not pay before the win, and is used up by the multiplier.
TEST_F(HudTest, AGrenadeVideoThenTheWinAndTheMultiplierPayOnceAndAreSavedAtOnce) {
  Open();
  Call("EnablePanel", "Canvas/GrenadeVideoPanel");
  Call("WatchGrenadeVideo");
  Frames(2);
  EXPECT_TRUE(Watched()) << "no mission purpose consumes the grenade video";
  // A watched video is already waiting here, so only the missing win keeps the multiplier from
  // paying.
  Call("OnMultiplayRewardButton");
  Frames(1);
  EXPECT_EQ(Save()->state.gold, 0) << "no multiplier before a win";
  Win();
  ASSERT_EQ(Save()->state.gold, 100);
  // Long enough for the win panel, too short for the end freeze at 1.0 s; the 0 checked below is
  // therefore the button's.
  Seconds(0.6);
  ASSERT_TRUE(Shown("Canvas/GameWinPanel"));
  Reset();
  Call("OnMultiplayRewardButton");
  EXPECT_EQ(TimeScale(), 0);
  Frames(1);
  // 100 from the win and the same 100 again make 200, and the mission's reward doubles to 200 with
  // it.
  EXPECT_EQ(Save()->state.gold, 200) << "the reward paid again, once";
  EXPECT_NE(Stored().find("<gold>200</gold>"), std::string::npos) << "saved as soon as paid";
  EXPECT_EQ(Game()->currentReward, 200);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Watched());
  for (int press = 0; press < 2; ++press) {
    Call("OnMultiplayRewardButton");
    Frames(1);
  }
  EXPECT_EQ(Save()->state.gold, 200) << "later presses do nothing";
  // Counted since the Reset() before the first paid press, so the two later presses are silent
  // too.
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(Shown("Canvas/GameWinPanel"));
}

TEST_F(HudTest, SkippingTheTutorialResumesTheWorldAndEndsItsPages) {
  // Opens with the tutorial still up, and the world is then frozen by hand so that a resume can be
  // seen.
  Open(0, true);
  engine.time().set_timeScale(0);
  Call("NextTutorial");
  Call("OnSkipButton");
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("Canvas/TutorialPanel"));
  // Frozen again, since a press that wrongly resumed the world could not be told apart at time
  // scale 1.
  engine.time().set_timeScale(0);
  Call("NextTutorial");
  EXPECT_EQ(TimeScale(), 0) << "the skipped tutorial ignores further pages";
  Call("OnSkipButton");
  EXPECT_EQ(TimeScale(), 0) << "after the tutorial the skip button only shows the play HUD";
}

TEST_F(HudTest, TheGameOverPanelRequestsAnInterstitialEachTimeItIsShown) {
  Open();
  Player()->hitPoints = 0.5f;
  Frames(1);
  // Past the panel's half second but before the end freeze.
  Seconds(0.6);
  ASSERT_TRUE(Shown("Canvas/GameOverPanel"));
  EXPECT_EQ(LinesOf("游戏结束"), 1);
  EXPECT_EQ(LinesOf("ADShowChaPing"), 1);
  // Hiding and showing the panel directly makes its own activation the trigger, with no second
  // loss involved.
  At("Canvas/GameOverPanel")->SetActive(false);
  At("Canvas/GameOverPanel")->SetActive(true);
  // LinesOf() counts from the last Reset(), so the expected 2 is the total of both showings.
  EXPECT_EQ(LinesOf("游戏结束"), 2);
  EXPECT_EQ(LinesOf("ADShowChaPing"), 2) << "shown twice, asked twice";
}

}  // namespace
}  // namespace missiontest
