// The mission controller on a small mission scene: which mission plays, the low-health offer and the loss by
// hit points, both wins with their pay and unlocks, the end sequence's timing, the end lines, the grenade
// counter, the consumption of watched reward videos and the tutorial pages.
#include "mission/game_manager.h"

#include "platform/kit/shooter_weapon.h"
#include "tests/mission/mission_fixture.h"

namespace missiontest {
namespace {

class GameManagerTest : public MissionTest {
 protected:
  // Writes the value directly, without a hit; the controller reacts to it on the next frame.
  void SetHitPoints(float hp) { Player()->hitPoints = hp; }
  // In the default content the soldier carries his mission's number, such as Soldier2 in Mission2.
  // Soldiers a test adds under other names have to be hit separately.
  void KillAll(int level = 0) {
    Hit("Missions/Mission" + std::to_string(level) + "/Soldier" + std::to_string(level), "Body", 1000);
  }
  // Sets the pickup flag without moving the player. This is one half of the objective win; no
  // living NPC is the other.
  void TakeDocument() { Objectives()->isPickedUp = true; }
};

TEST_F(GameManagerTest, PlaysTheSavedMissionOnTheTutorialAndFindsItsDocumentMarker) {
  LoadMission(2);
  EXPECT_TRUE(Shown("Canvas/GamePlayPanel")) << "the play HUD is shown at creation";
  Frames(1);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Shown("Missions/Mission" + std::to_string(i)), i == 2) << "mission " << i;
  EXPECT_TRUE(Shown("Canvas/TutorialPanel")) << "every mission opens on the tutorial";
  EXPECT_TRUE(Shown("Canvas/GamePlayPanel")) << "the play HUD stays under every panel";
  ASSERT_NE(Game()->mapMarker.get(), nullptr);
  // Compares the owning object by address, so a marker on another mission's document would not
  // pass.
  EXPECT_EQ(&Game()->mapMarker->gameObject(), At("Missions/Mission2/Document/ImportantDocument"))
      << "the marker is the active mission's document";
}

TEST_F(GameManagerTest, AnIndexWithoutContentPlaysMissionZeroAndSaysSo) {
  LoadMission(9);
  // Cleared between load and first frame, so the error found below was written when the controller
  // chose its mission.
  engine::Log::Clear();
  Frames(1);
  EXPECT_TRUE(Shown("Missions/Mission0"));
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(Shown("Missions/Mission" + std::to_string(i)));
  bool logged = false;
  for (const auto& line : engine::Log::Take()) {
    // The line must be an error and name the index asked for, 9, not the mission 0 played in its
    // place.
    logged =
        logged || (line.level == engine::LogLevel::Error && line.text.find("mission 9") != std::string::npos);
  }
  EXPECT_TRUE(logged) << "the missing mission is logged as an error";
}

TEST_F(GameManagerTest, MissionFourHasNoMarkerAndShowsTheStartHintOnceForFiveSeconds) {
  LoadMission(4);
  Frames(1);
  EXPECT_EQ(Game()->mapMarker.get(), nullptr);
  EXPECT_TRUE(Shown("Canvas/ShowHintText"));
  // The flag is already down after the frame that showed the hint, which keeps later frames from
  // starting it again.
  EXPECT_FALSE(Game()->isRunOneTime);
  Seconds(4.9);
  EXPECT_TRUE(Shown("Canvas/ShowHintText"));
  // Goes from 4.9 s to 5.1 s, across the five-second limit.
  Seconds(0.2);
  EXPECT_FALSE(Shown("Canvas/ShowHintText")) << "hidden 5 s later and not shown again";
}

struct HealthCase {
  float hitPoints;
  bool offer;
  bool lost;
};

// The cases sit on the edges of two ranges. The offer covers hit points above 1 up to and
// including 30, and the loss anything below 1. Exactly 1 brings neither.
TEST_F(GameManagerTest, HitPointsDecideOfferAndLoss) {
  for (const HealthCase& c :
       {HealthCase{30, true, false}, HealthCase{30.5f, false, false}, HealthCase{1, false, false},
        HealthCase{1.5f, true, false}, HealthCase{0.5f, false, true}, HealthCase{0, false, true}}) {
    LoadMission();
    Frames(1);
    // Puts the tutorial away and lets the world run, so that a dialog or a freeze seen afterwards
    // comes from the hit points.
    Game()->EnablePanel(Game()->gamePlayPanel);
    engine.time().set_timeScale(1);
    SetHitPoints(c.hitPoints);
    Frames(1);
    EXPECT_EQ(Shown("Canvas/AdDialogBox"), c.offer) << c.hitPoints;
    // In the lost cases the world must still run here, because the end freeze follows a second
    // after the loss.
    EXPECT_EQ(TimeScale() == 0, c.offer) << c.hitPoints << ": the offer freezes the world";
    EXPECT_EQ(Game()->isGameOver, c.lost) << c.hitPoints;
    EXPECT_FLOAT_EQ(ComponentAt<engine::Slider>("Canvas/GamePlayPanel/HealthSlider")->value(), c.hitPoints)
        << "the bar shows raw hit points";
  }
}

TEST_F(GameManagerTest, AFallFromAboveThirtyToBelowOneLosesWithoutTheOffer) {
  LoadMission();
  Frames(1);
  // 40 is above the offer's range, and the next frame already sees 0.5, so no frame finds a value
  // between 1 and 30.
  SetHitPoints(40);
  Frames(1);
  SetHitPoints(0.5f);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/AdDialogBox"));
  EXPECT_TRUE(Game()->isGameOver);
  EXPECT_EQ(TimeScale(), 1) << "the world runs on until the freeze";
}

TEST_F(GameManagerTest, TheOfferComesBackOverAnyPanelUntilDeclinedAndNotAfter) {
  LoadMission();
  Frames(1);
  SetHitPoints(20);
  Frames(1);
  // Hit points are still 20, so the controller raises the offer again on the next frame and
  // replaces the menu.
  Game()->EnablePanel(Game()->pausePanel);
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/AdDialogBox")) << "the offer replaces the pause menu on the next frame";
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  Game()->isVideoCancel = true;  // declined
  Game()->EnablePanel(Game()->gamePlayPanel);
  engine.time().set_timeScale(1);
  // Back above 30 and down again, which makes a new entry into the range. The refusal must outlast
  // that too, not just the present spell of low health.
  SetHitPoints(40);
  Frames(1);
  SetHitPoints(10);
  Frames(3);
  EXPECT_FALSE(Shown("Canvas/AdDialogBox")) << "declined once, not offered again in this mission";
  EXPECT_EQ(TimeScale(), 1);
  LoadMission();  // restarted
  Frames(1);
  SetHitPoints(10);
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/AdDialogBox")) << "a restarted mission offers it again";
}

TEST_F(GameManagerTest, TheLossShowsItsPanelAfterHalfASecondAndFreezesAfterOneOnce) {
  LoadMission();
  Frames(1);
  SetHitPoints(0.5f);
  Frames(1);
  // Taken after the frame that noticed the loss, so both delays are measured from there. The
  // waiting loops stop after two seconds of game time even if nothing happens.
  const double lostAt = engine.time().timeAsDouble();
  while (!Shown("Canvas/GameOverPanel") && engine.time().timeAsDouble() < lostAt + 2) Frames(1);
  EXPECT_NEAR(engine.time().timeAsDouble() - lostAt, 0.5, 1.5 / 60) << "the panel half a second later";
  EXPECT_EQ(TimeScale(), 1);
  while (TimeScale() != 0 && engine.time().timeAsDouble() < lostAt + 2) Frames(1);
  EXPECT_NEAR(engine.time().timeAsDouble() - lostAt, 1.0, 1.5 / 60) << "the freeze one second later";
  // Hit points stay below 1: nothing is scheduled again.
  Game()->EnablePanel(Game()->gamePlayPanel);
  // With the panel put away and the world running, a second end sequence would show itself within
  // the next two seconds, as its panel needs 0.5 s and its freeze 1.0 s.
  engine.time().set_timeScale(1);
  Seconds(2);
  EXPECT_FALSE(Shown("Canvas/GameOverPanel"));
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(GameManagerTest, TheDocumentBeforeTheLastNpcWinsOnlyOnceNoHitZoneIsLeft) {
  LoadMission();
  Frames(1);
  TakeDocument();
  // The document alone must not win, however many frames pass, while a hit zone is left.
  Frames(3);
  EXPECT_FALSE(Game()->isGameWin) << "an NPC is still alive";
  KillAll();
  Frames(1);
  EXPECT_TRUE(Game()->isGameWin) << "won on the first frame without a hit zone";
}

struct WinCase {
  int level;
  bool weaponOneUnlocked;
};

// Mission 0 unlocks weapon 1 and mission 2 does not, while both open the level after them: 1 and
// 3.
TEST_F(GameManagerTest, TheObjectiveWinUnlocksThenPaysAndShowsTheWinPanelThenFreezes) {
  for (const WinCase& c : {WinCase{0, true}, WinCase{2, false}}) {
    LoadMission(c.level);
    // Starting from 50 shows that the pay is added to the gold: 50 + 100 for one kill = 150.
    Save()->state.gold = 50;
    Frames(1);
    KillAll(c.level);
    TakeDocument();
    Frames(1);
    const double wonAt = engine.time().timeAsDouble();
    EXPECT_EQ(Save()->state.gold, 150) << c.level << ": 100 for the kill";
    EXPECT_EQ(Save()->isWeaponOwned(1), c.weaponOneUnlocked) << c.level;
    EXPECT_TRUE(Save()->isLevelUnlocked(c.level + 1)) << c.level;
    EXPECT_EQ(TextAt("Canvas/GameWinPanel/TotalReward"), "总分:100");
    EXPECT_EQ(TextAt("Canvas/GameWinPanel/EnemyKilled"), "杀死敌人数:1");
    EXPECT_NE(engine.prefs().GetString(SaveManager::kSaveKey, "").find("<gold>150</gold>"), std::string::npos)
        << "paid and saved";
    while (!Shown("Canvas/GameWinPanel") && engine.time().timeAsDouble() < wonAt + 2) Frames(1);
    EXPECT_NEAR(engine.time().timeAsDouble() - wonAt, 0.5, 1.5 / 60);
    while (TimeScale() != 0 && engine.time().timeAsDouble() < wonAt + 2) Frames(1);
    EXPECT_NEAR(engine.time().timeAsDouble() - wonAt, 1.0, 1.5 / 60);
    // The win conditions still hold on these frames, yet the gold must stay at 150.
    Frames(5);
    EXPECT_EQ(Save()->state.gold, 150) << "the objective win pays once";
    // Lifts the end freeze before the next case loads its mission.
    engine.time().set_timeScale(1);
  }
}

TEST_F(GameManagerTest, AWinWithNoKillsPaysNothingAndTheLinesShowZero) {
  MissionContent content;
  // Replaces the mission's content with a document and no soldier, so no hit zone exists and the
  // pickup is enough to win.
  content.roots[0] = Document(2, 2);
  LoadMission(0, content);
  Frames(1);
  TakeDocument();
  Frames(1);
  EXPECT_TRUE(Game()->isGameWin);
  EXPECT_EQ(Save()->state.gold, 0);
  EXPECT_EQ(TextAt("Canvas/GameWinPanel/TotalReward"), "总分:0");
  EXPECT_EQ(TextAt("Canvas/GameWinPanel/EnemyKilled"), "杀死敌人数:0");
}

TEST_F(GameManagerTest, TheEndZoneWinPaysOnceAndUnlocksNothing) {
  LoadMission(4);
  Frames(1);
  // Set by hand, so there is an amount to pay without any kill.
  Game()->currentReward = 200;
  Game()->isGameEnded = true;
  Frames(1);
  EXPECT_FALSE(Game()->isGameEnded) << "the flag is consumed";
  EXPECT_FALSE(Game()->isGameWin) << "the end zone is not the objective win";
  EXPECT_EQ(Save()->state.gold, 200);
  EXPECT_FALSE(Save()->isLevelUnlocked(5));
  EXPECT_FALSE(Save()->isWeaponOwned(1));
  EXPECT_EQ(TextAt("Canvas/GameWinPanel/TotalReward"), "总分:200");
  Seconds(0.6);
  EXPECT_TRUE(Shown("Canvas/GameWinPanel"));
  // A second entry must still clear the flag but pay nothing, which leaves the gold at 200.
  Game()->isGameEnded = true;  // entered again
  Frames(1);
  EXPECT_EQ(Save()->state.gold, 200) << "the end zone pays the mission once";
  EXPECT_FALSE(Game()->isGameEnded);
}

// Both end sequences start on the same frame, so both panels fall due half a second later. The
// win's was scheduled after the loss's, so it is shown last and replaces it.
TEST_F(GameManagerTest, LossAndWinInOneFrameEachScheduleTheirPanelAndTheWinsComesLast) {
  LoadMission();
  Frames(1);
  KillAll();
  TakeDocument();
  SetHitPoints(0.5f);
  Frames(1);
  EXPECT_TRUE(Game()->isGameOver);
  EXPECT_TRUE(Game()->isGameWin);
  Seconds(0.6);
  EXPECT_TRUE(Shown("Canvas/GameWinPanel")) << "the panel scheduled last is the one shown";
  EXPECT_FALSE(Shown("Canvas/GameOverPanel"));
}

TEST_F(GameManagerTest, TheMultiplierPaysTheRewardAgainAndDoublesIt) {
  MissionContent content = MissionContent::Default();
  // Appended to the default soldier and document, the two extra soldiers make three kills worth
  // 300.
  content.roots[0] += "," + Soldier("SoldierB", 3, 10) + "," + Soldier("SoldierC", -3, 10);
  LoadMission(0, content);
  Frames(1);
  for (const char* npc : {"Soldier0", "SoldierB", "SoldierC"})
    Hit(std::string("Missions/Mission0/") + npc, "Body", 1000);
  TakeDocument();
  Frames(2);
  EXPECT_EQ(Game()->enemyKilled, 3);
  EXPECT_EQ(Save()->state.gold, 300);
  VideoAdsManager::Instance->isVideoWatched = true;
  Game()->isMulitplyReward = true;
  // The flags and the freeze are set here directly, in place of the button and the ad. The
  // controller's next frame has to clear the flags and resume the world.
  engine.time().set_timeScale(0);
  Frames(1);
  // The reward of 300 is paid again on top of the 300 from the win, and the reward itself doubles
  // to 600.
  EXPECT_EQ(Save()->state.gold, 600);
  EXPECT_EQ(Game()->currentReward, 600);
  EXPECT_EQ(TextAt("Canvas/GameWinPanel/TotalReward"), "总分:300") << "the reward line is not refreshed";
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(VideoAdsManager::Instance->isVideoWatched);
  EXPECT_FALSE(Game()->isMulitplyReward) << "the purpose is spent with its reward";
  VideoAdsManager::Instance->isVideoWatched = true;  // a later video for another screen
  Frames(1);
  EXPECT_EQ(Save()->state.gold, 600) << "a spent purpose pays no later video";
  EXPECT_TRUE(VideoAdsManager::Instance->isVideoWatched) << "left for whoever it is meant for";
}

TEST_F(GameManagerTest, AVideoForBothPurposesIsARefillAndTheMultiplierWaitsForTheNextVideo) {
  LoadMission();
  Frames(1);
  // Gives the multiplier 100 to pay, so gold still at 0 shows that it was held back and not merely
  // empty.
  Game()->currentReward = 100;
  SetHitPoints(20);
  Frames(1);
  ASSERT_EQ(TimeScale(), 0);
  // One watched video meets two waiting purposes. The refill is taken first and uses the video up,
  // so the multiplier's flag stays set until another one is watched.
  VideoAdsManager::Instance->isVideoWatched = true;
  Game()->isRefillVideo = true;
  Game()->isMulitplyReward = true;
  Frames(1);
  EXPECT_EQ(Player()->hitPoints, Player()->maximumHitPoints) << "refilled";
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_TRUE(Shown("Canvas/GamePlayPanel"));
  EXPECT_FALSE(Shown("Canvas/AdDialogBox"));
  EXPECT_EQ(Save()->state.gold, 0) << "one video, one reward";
  EXPECT_FALSE(Game()->isRefillVideo);
  EXPECT_TRUE(Game()->isMulitplyReward);
  VideoAdsManager::Instance->isVideoWatched = true;
  Frames(1);
  EXPECT_EQ(Save()->state.gold, 100) << "the next video multiplies";
}

TEST_F(GameManagerTest, TheGrenadeCounterShowsASpaceAndTheCount) {
  LoadMission();
  Frames(1);
  // Changes the ammunition directly; the counter text follows on the next frame.
  Arsenal()->GrenadeWeapon()->ammo = 3;
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/GamePlayPanel/GrenadeCounter"), " 3");
}

TEST_F(GameManagerTest, TutorialPagesShowInTurnAndThePressAfterTheLastResumes) {
  LoadMission();
  Frames(1);
  // Frozen by hand, so the resume on the closing press can be seen.
  engine.time().set_timeScale(0);
  const std::vector<std::string> pages = {"Canvas/TutorialPanel/Page0", "Canvas/TutorialPanel/Page1",
                                          "Canvas/TutorialPanel/Page2"};
  for (size_t press = 0; press < pages.size(); ++press) {
    Game()->NextTutorial();
    // Exactly one page may be visible after each press: the new one appears and the one before it
    // goes.
    for (size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(Shown(pages[p]), p == press) << "press " << press + 1;
    EXPECT_EQ(TimeScale(), 0);
  }
  Game()->NextTutorial();
  EXPECT_FALSE(Shown("Canvas/TutorialPanel"));
  EXPECT_EQ(TimeScale(), 1);
  // Frozen once more, because a late press that resumed the world would go unseen at time scale 1.
  engine.time().set_timeScale(0);
  Game()->NextTutorial();
  EXPECT_EQ(TimeScale(), 0) << "a closed tutorial ignores further presses";
}

TEST_F(GameManagerTest, ASecondControllerRemovesItselfAndAReloadedSceneInstallsItsOwn) {
  LoadMission();
  GameManager* first = Game();
  auto& extra = engine.CreateGameObject("Another");
  // The second controller is given a different mission, so Mission3 would appear if it did its
  // setup before removing itself.
  extra.AddComponent<GameManager>()->missions = {At("Missions/Mission3")};
  Frames(1);
  EXPECT_EQ(Game(), first);
  EXPECT_TRUE(Shown("Missions/Mission0")) << "the duplicate changed nothing before it went";
  EXPECT_FALSE(Shown("Missions/Mission3"));
  // The whole object goes, not just the controller on it.
  EXPECT_EQ(engine.Find("Another"), nullptr);
  // The controller of the new scene must take over here instead of being removed as a duplicate of
  // the old one.
  LoadMission();
  EXPECT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->currentReward, 0);
}

}  // namespace
}  // namespace missiontest
