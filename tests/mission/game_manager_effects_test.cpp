// The controller's timed effects through the real kit hits: head-shot and body feedback, their independent
// routines, the hint overlays with the document's marker, and game-time waits that a frozen world holds.
#include "mission/game_manager.h"

#include "platform/minimap/minimap_pin.h"
#include "tests/mission/mission_fixture.h"

namespace missiontest {
namespace {

constexpr const char* kSoldier = "Missions/Mission0/Soldier0";  // its head 1.62 up, 10 ahead of the origin

class EffectsTest : public MissionTest {
 protected:
  // The head-shot test also calls this by hand, so each case starts on a freshly loaded mission
  // with a living soldier.
  void SetUp() override {
    LoadMission();
    Frames(2);
  }
  // Reads the marker without a null check, so the loaded mission needs one; mission four has none.
  float MarkerScale() const { return Game()->mapMarker->markerRect()->transform().localScale.x; }
};

struct FeedbackCase {
  const char* what;
  engine::Vec3 from;
  bool explosion;
  bool vibrating;
};

TEST_F(EffectsTest, AHeadShotKillNearerThanFifteenUnitsVibratesEveryOtherHitFloats) {
  // The head stands at z 10, so the hits come from 10, 20 and 1 units away. The grenade is the
  // nearest of the three yet floats, so distance alone does not earn the vibrating text.
  for (const FeedbackCase& c : {FeedbackCase{"head shot from 10 units", {0, 1.62f, 0}, false, true},
                                FeedbackCase{"head shot from 20 units", {0, 1.62f, -10}, false, false},
                                FeedbackCase{"grenade at the head", {0, 1.62f, 9}, true, false}}) {
    SetUp();
    Hit(kSoldier, "Head", 1000, true, c.from, c.explosion);
    EXPECT_EQ(Shown("Canvas/VibratingText"), c.vibrating) << c.what;
    EXPECT_EQ(Shown("Canvas/FloatingText"), !c.vibrating) << c.what;
  }
  // The zone has produced its head shot: a further player hit floats.
  SetUp();
  Hit(kSoldier, "Head", 1000, true, {0, 1.62f, 0});
  // One second outlasts both texts of the first hit, so what shows afterwards comes from the
  // second hit.
  Seconds(1);
  Hit(kSoldier, "Head", 1000, true, {0, 1.62f, 0});
  EXPECT_FALSE(Shown("Canvas/VibratingText"));
  EXPECT_TRUE(Shown("Canvas/FloatingText"));
}

TEST_F(EffectsTest, TheVibratingTextLastsThreeTenthsAndABodyHitBesideItEightTenths) {
  Hit(kSoldier, "Head", 1000, true, {0, 1.62f, 0});
  // Started directly, so both texts begin at the same moment without a second hit on the soldier.
  Game()->BodyShotStatus();
  EXPECT_TRUE(Shown("Canvas/VibratingText"));
  EXPECT_TRUE(Shown("Canvas/FloatingText")) << "both can be up together";
  Seconds(0.35);
  EXPECT_FALSE(Shown("Canvas/VibratingText"));
  EXPECT_TRUE(Shown("Canvas/FloatingText"));
  // Brings the total to 0.85 s, just past the floating text's 0.8 s.
  Seconds(0.5);
  EXPECT_FALSE(Shown("Canvas/FloatingText"));
}

TEST_F(EffectsTest, TwoBodyHitsHalfASecondApartAreHiddenByTheFirstRoutine) {
  Hit(kSoldier, "Body", 10);
  EXPECT_TRUE(Shown("Canvas/FloatingText"));
  Seconds(0.5);
  Hit(kSoldier, "Legs", 10);
  EXPECT_TRUE(Shown("Canvas/FloatingText"));
  Seconds(0.35);  // 0.85 s after the first
  EXPECT_FALSE(Shown("Canvas/FloatingText")) << "the first routine's hide cuts the second showing short";
  // Now 1.35 s after the first hit, past the second routine's own end at 0.5 + 0.8 = 1.3 s: its
  // late hide finds the text already down.
  Seconds(0.5);
  EXPECT_FALSE(Shown("Canvas/FloatingText"));
}

TEST_F(EffectsTest, AnNpcKilledByAnotherNpcCountsWithoutFeedback) {
  // The false argument marks the hit as not the player's: the kill still counts and pays 100, but
  // neither text appears.
  Hit(kSoldier, "Body", 1000, false);
  Frames(1);
  EXPECT_EQ(Game()->currentReward, 100);
  EXPECT_EQ(Game()->enemyKilled, 1);
  EXPECT_FALSE(Shown("Canvas/FloatingText"));
  EXPECT_FALSE(Shown("Canvas/VibratingText"));
}

TEST_F(EffectsTest, TheHintEnlargesTheMarkerForFiveSecondsAndAnEarlierPressCutsALaterShort) {
  ASSERT_NE(Game()->mapMarker.get(), nullptr);
  ASSERT_NE(Game()->mapMarker->markerRect(), nullptr) << "the minimap made the marker";
  Game()->StartCoroutine(Game()->DisplayHint());
  EXPECT_TRUE(Shown("Canvas/Hints"));
  EXPECT_EQ(MarkerScale(), 2);
  Seconds(3);
  Game()->StartCoroutine(Game()->DisplayHint());
  // The presses fall at 0 s and 3 s, so their routines end at 5 s and 8 s. At 5.1 s the first has
  // already hidden the hint and shrunk the marker under the second.
  Seconds(2.1);
  EXPECT_FALSE(Shown("Canvas/Hints")) << "hidden 5 s after the first press";
  EXPECT_EQ(MarkerScale(), 1);
}

TEST_F(EffectsTest, InMissionFourTheHintScalesNothing) {
  // Replaces the mission loaded by SetUp. The hint routine must run its full five seconds here
  // with no marker to enlarge.
  LoadMission(4);
  Frames(1);
  Game()->StartCoroutine(Game()->DisplayHint());
  EXPECT_TRUE(Shown("Canvas/Hints"));
  Seconds(5.1);
  EXPECT_FALSE(Shown("Canvas/Hints"));
}

TEST_F(EffectsTest, ARoutineStartedBeforeAFreezeEndsOnlyAfterTimeResumes) {
  Game()->BodyShotStatus();
  engine.time().set_timeScale(0);
  // These two seconds use up none of the routine's 0.8 s, since its wait counts game time; 0.85 s
  // after the resume ends it.
  Seconds(2);
  EXPECT_TRUE(Shown("Canvas/FloatingText"));
  engine.time().set_timeScale(1);
  Seconds(0.85);
  EXPECT_FALSE(Shown("Canvas/FloatingText"));
}

TEST_F(EffectsTest, BlinkDeScaleAndTheBanner) {
  Game()->isHintButtonPressed = false;
  engine::Log::Clear();
  Game()->StartCoroutine(Game()->BlinkObj());
  // No frame has run since the start, so the log line, the flag and the enlargement all belong to
  // the routine's part before its first wait.
  EXPECT_EQ(engine::Log::TakeTexts(), std::vector<std::string>{"hi"});
  EXPECT_TRUE(Game()->isHintButtonPressed);
  EXPECT_EQ(MarkerScale(), 2);
  Seconds(1.5);
  EXPECT_EQ(MarkerScale(), 2) << "the blink leaves the marker enlarged";
  Game()->StartCoroutine(Game()->DeScale());
  // DeScale works in two steps: by 1.25 s the marker is back to 1 while the flag still holds, and
  // by 2.5 s the flag is released too.
  Seconds(1.25);
  EXPECT_EQ(MarkerScale(), 1);
  EXPECT_TRUE(Game()->isHintButtonPressed);
  Seconds(1.25);
  EXPECT_FALSE(Game()->isHintButtonPressed);
  Game()->StartCoroutine(Game()->StartWaitTime(2));
  EXPECT_TRUE(Shown("Canvas/Banner"));
  Seconds(2.05);
  EXPECT_FALSE(Shown("Canvas/Banner"));
}

}  // namespace
}  // namespace missiontest
