// The reward protocol with real ad services (AdTag set) against the desktop host, which takes each request
// and leaves the answer to the test: what pays, the pending action, the time scale, the end notification, the
// dialogs, and the answer as "fail" for a request that fails or is never answered.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ads/ad_empty.h"
#include "platform/android/player_activity.h"
#include "tests/ads/facade_host_fixture.h"

namespace {

using adstest::Journal;
using adstest::kEndLine;
using adstest::kFrame;
using adstest::kLoopDialog;
using adstest::kRewardDialog;
using adstest::Lines;
using adstest::SceneOf;
using engine::Log;

// A bare settings entry without braces, so a test can append further entries after a comma.
constexpr char kWithAds[] = R"("AdTag": true)";

// Each test makes a request, plays the host's part through Answer, and then compares the journal,
// the host calls, the log and the time scale. Taking from the journal or the host calls empties
// them, so each check sees only what happened since the last one.
class RewardProtocolTest : public adstest::FacadeHostTest {
 protected:
  AdEmpty& StartWithAds() {
    AdEmpty& facade = StartFacade(kWithAds);
    // Puts one "end" in the journal for each answer, so the tests can count answers as well as
    // payments. Tests that need their own listeners call StartFacade directly.
    facade.RewardVideoEndCallback.AddListener(journal.Note("end"));
    return facade;
  }
  // The host's answer through the message facility, delivered at the next frame.
  void Answer(const std::string& text) {
    engine().SendMessage("AdEmpty", "ReceiveRewardFromAndroid", text);
    engine().Frame(kFrame);
  }

  Journal journal;
};

// There is one place for a pending action: the second request replaces the first, although both
// reach the host. The first answer pays and clears it, so the second answer finds nothing to pay
// but still notifies.
TEST_F(RewardProtocolTest, TwoRequestsBeforeOneAnswerPayOnlyTheSecondOnce) {
  AdEmpty& facade = StartWithAds();
  facade.ShowRewardPanel("", journal.Note("first"));
  facade.ShowRewardPanel("", journal.Note("second"));
  EXPECT_EQ(android::TakeHostCalls(), (Lines{"ADShowReward Reward", "ADShowReward Reward"}));
  Answer("Reward");
  EXPECT_EQ(journal.Take(), (Lines{"second", "end"}));
  Answer("Reward");
  EXPECT_EQ(journal.Take(), Lines{"end"}) << "a second Reward answer pays nothing";
}

TEST_F(RewardProtocolTest, OnlyTheExactTextRewardPays) {
  struct Case {
    std::string answer;
    bool pays;
  };
  // The near misses differ from the paying text by case, by a space at either end, or by added
  // words, so a loose comparison would fail one of them.
  const Case cases[] = {
      {"Reward", true},
      {"reward", false},
      {"Reward ", false},
      {" Reward", false},
      {"REWARD", false},
      {"fail", false},
      {"fail: no ad loaded", false},
      {"Reward fail", false},
      {"", false},  // a missing text arrives as the empty one
  };
  for (const Case& c : cases) {
    // A fresh engine for each row, because an unpaid action stays stored and must not carry over
    // into the next.
    StartEngine();
    AdEmpty& facade = StartWithAds();
    facade.ShowRewardPanel("", journal.Note("paid"));
    ASSERT_EQ(TimeScale(), 0) << "'" << c.answer << "': the world waits";
    // Drops what the request itself logged, so that the check below sees only the lines of the
    // answer.
    Log::Clear();
    Answer(c.answer);
    EXPECT_EQ(journal.Take(), (c.pays ? Lines{"paid", "end"} : Lines{"end"})) << "'" << c.answer << "'";
    EXPECT_EQ(TimeScale(), 1) << "'" << c.answer << "'";
    EXPECT_EQ(Log::TakeTexts(), Lines{kEndLine}) << "'" << c.answer << "'";
    EXPECT_EQ(static_cast<bool>(facade.onReward), !c.pays) << "'" << c.answer << "': unpaid stays stored";
  }
}

// A failed answer notifies but leaves the action in place, so the journal reads end, paid, end
// without a second request.
TEST_F(RewardProtocolTest, AnUnpaidActionIsPaidByALaterRewardAnswer) {
  AdEmpty& facade = StartWithAds();
  facade.ShowRewardPanel("", journal.Note("paid"));
  Answer("fail");
  Answer("Reward");
  EXPECT_EQ(journal.Take(), (Lines{"end", "paid", "end"}));
}

TEST_F(RewardProtocolTest, AnAnswerWithNoPendingActionRestoresTheWorldAndNotifies) {
  StartWithAds();
  // Frozen by hand, with no request made, to show that the answer alone sets the world running.
  engine().time().set_timeScale(0);
  Answer("Reward");
  EXPECT_EQ(journal.Take(), Lines{"end"});
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(RewardProtocolTest, TheAnswerSetsTheTimeScaleToOneWhateverItWas) {
  for (float before : {0.0f, 0.25f, 1.0f, 3.0f}) {
    StartEngine();
    AdEmpty& facade = StartWithAds();
    engine().time().set_timeScale(before);
    // Called directly, without the panel, so nothing touches the time scale before the answer. A
    // start value of 3 ending at 1 shows that the earlier scale isn't put back.
    facade.ADShowReward("宝箱激励");
    EXPECT_EQ(TimeScale(), before) << "a chest request does not pause";
    Answer("fail");
    EXPECT_EQ(TimeScale(), 1) << "before: " << before;
  }
}

TEST_F(RewardProtocolTest, EndNotificationHandlersRunInTheOrderAddedAfterEveryAnswer) {
  AdEmpty& facade = StartFacade(kWithAds);
  facade.RewardVideoEndCallback.AddListener(journal.Note("1"));
  const int second = facade.RewardVideoEndCallback.AddListener(journal.Note("2"));
  facade.RewardVideoEndCallback.AddListener(journal.Note("3"));
  // Removed before "4" is added, so the expected 1, 3, 4 also shows that a freed place doesn't
  // upset the order.
  facade.RewardVideoEndCallback.RemoveListener(second);
  facade.RewardVideoEndCallback.AddListener(journal.Note("4"));
  // Stored directly, since an answer pays whatever is pending, with or without a request.
  facade.onReward = journal.Note("paid");
  Answer("Reward");
  EXPECT_EQ(journal.Take(), (Lines{"paid", "1", "3", "4"})) << "the reward action first";
  Answer("fail");
  EXPECT_EQ(journal.Take(), (Lines{"1", "3", "4"})) << "never cleared";
}

TEST_F(RewardProtocolTest, AThrowingActionOrHandlerNeitherFreezesTheWorldNorSilencesTheOthers) {
  auto broken = [](std::string what) -> std::function<void()> {
    return [what] { throw std::runtime_error(what); };
  };
  struct Case {
    const char* name;
    bool actionThrows;
    bool handlerThrows;
    // What still reaches the journal. A throwing action leaves out "paid", and a throwing first
    // handler leaves out "1".
    Lines ran;
  };
  const Case cases[] = {
      {"the action", true, false, {"1", "2"}},
      {"the first handler", false, true, {"paid", "2"}},
      {"both", true, true, {"2"}},
  };
  for (const Case& c : cases) {
    StartEngine();
    AdEmpty& facade = StartFacade(kWithAds);
    // The handler that throws is the first one, so that "2" proves the later ones still run.
    facade.RewardVideoEndCallback.AddListener(c.handlerThrows ? broken("handler broke") : journal.Note("1"));
    facade.RewardVideoEndCallback.AddListener(journal.Note("2"));
    facade.ShowRewardPanel("", c.actionThrows ? broken("action broke") : journal.Note("paid"));
    ASSERT_EQ(TimeScale(), 0) << c.name;
    Log::Clear();
    Answer("Reward");
    EXPECT_EQ(journal.Take(), c.ran) << c.name << ": every other handler runs";
    EXPECT_EQ(TimeScale(), 1) << c.name << ": the world runs again";
    EXPECT_FALSE(facade.onReward) << c.name << ": the action ran, once";
    // The log also fixes the order of the steps: a failed action is logged before the end line, a
    // failed handler after it.
    Lines expected{kEndLine};
    if (c.actionThrows)
      expected.insert(expected.begin(), "ReceiveRewardFromAndroid: the reward action threw: action broke");
    if (c.handlerThrows) expected.push_back("ReceiveRewardFromAndroid: an end handler threw: handler broke");
    EXPECT_EQ(Log::TakeTexts(), expected) << c.name;
  }
}

TEST_F(RewardProtocolTest, ConfirmationDialogPausesOnlyOnYesAndPaysOnlyOnTheAnswer) {
  AdEmpty& facade = StartWithAds();
  // One half differs from both the paused 0 and the resumed 1, so an untouched time scale can be
  // told from either.
  engine().time().set_timeScale(0.5f);
  facade.ShowRewardPanel("观看视频获得奖励", journal.Note("paid"));
  EXPECT_TRUE(Active(kRewardDialog));
  EXPECT_EQ(DialogLabel(), "观看视频获得奖励");
  EXPECT_EQ(TimeScale(), 0.5f);
  EXPECT_TRUE(android::TakeHostCalls().empty()) << "nothing requested before Yes";

  ASSERT_TRUE(Tap(std::string(kRewardDialog) + "/Button_Yes"));
  EXPECT_FALSE(Active(kRewardDialog));
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(android::TakeHostCalls(), Lines{"ADShowReward Reward"});
  // Yes only sends the request; the action waits for the answer.
  EXPECT_TRUE(journal.Take().empty());
  Answer("Reward");
  EXPECT_EQ(journal.Take(), (Lines{"paid", "end"}));
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(RewardProtocolTest, AnEmptyPromptSkipsTheDialogAndPausesUntilTheAnswer) {
  AdEmpty& facade = StartWithAds();
  facade.ShowRewardPanel("", journal.Note("paid"));
  EXPECT_FALSE(Active(kRewardDialog));
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(android::TakeHostCalls(), Lines{"ADShowReward Reward"});
  // Five seconds stay well within the thirty-second limit, so the world must still be paused.
  engine().Frame(5);
  EXPECT_EQ(TimeScale(), 0) << "still waiting";
  Answer("Reward");
  EXPECT_EQ(journal.Take(), (Lines{"paid", "end"}));
}

TEST_F(RewardProtocolTest, OneArgumentFormRequestsAtOnceWithoutPausingAndKeepsTheDialog) {
  AdEmpty& facade = StartWithAds();
  engine().time().set_timeScale(0.5f);
  facade.ShowRewardPanel("观看广告增加金币");
  EXPECT_TRUE(Active(kRewardDialog));
  EXPECT_EQ(TimeScale(), 0.5f);
  EXPECT_EQ(android::TakeHostCalls(), Lines{"ADShowReward Reward"});
  Answer("Reward");
  // This form takes no action, so the Reward answer has nothing to pay and only notifies.
  EXPECT_EQ(journal.Take(), Lines{"end"});
  EXPECT_EQ(TimeScale(), 1) << "every answer resumes the world";
  EXPECT_TRUE(Active(kRewardDialog)) << "the dialog stays after the answer";
}

TEST_F(RewardProtocolTest, LoopDialogYesWatchesForNothing) {
  AdEmpty& facade = StartWithAds();
  Load("MainMenu", SceneOf(""));
  // Called through the registry by its operation name, with no argument.
  engine().registry().Find("AdEmpty")->FindOperation("ShowLoopDialog")->call(facade, nullptr);
  ASSERT_TRUE(Tap(std::string(kLoopDialog) + "/Button_Yes"));
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(android::TakeHostCalls(), (Lines{"ADShowNative", "ADShowReward Reward"}));
  Answer("Reward");
  // The listener was added before the scene was loaded, so this "end" also shows that the facade
  // outlives the load.
  EXPECT_EQ(journal.Take(), Lines{"end"});
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(RewardProtocolTest, ARequestTheHostCannotTakeIsAnsweredAsAFailureAtOnce) {
  const std::string bare(android::kPlayerActivityClass);
  // One host throws from ADShowReward, the other runs the plain player activity class. Both must
  // lead to the same result.
  const android::DesktopHostConfig hosts[] = {{.throwingMethods = {"ADShowReward"}}, {.activityClass = bare}};
  for (const auto& host : hosts) {
    UseHost(host);
    StartEngine();
    AdEmpty& facade = StartWithAds();
    facade.ShowRewardPanel("", journal.Note("paid"));
    // Neither Answer nor a frame comes before these checks: the failure is handled inside the
    // request call itself.
    EXPECT_EQ(TimeScale(), 1) << host.activityClass << ": not left frozen";
    EXPECT_EQ(journal.Take(), Lines{"end"}) << host.activityClass;
    EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowReward:Reward", kEndLine})) << host.activityClass;
  }
}

TEST_F(RewardProtocolTest, ARequestLeftUnansweredIsAnsweredAsAFailureAfterThirtySeconds) {
  AdEmpty& facade = StartWithAds();
  facade.ShowRewardPanel("", journal.Note("paid"));
  // The world is paused here, so the wait can only run out on unscaled time. The two frames add up
  // to 30.1 s, just past the limit.
  engine().Frame(29.9);
  EXPECT_EQ(TimeScale(), 0) << "29.9 s";
  EXPECT_TRUE(journal.Take().empty());
  Log::Clear();
  engine().Frame(0.2);
  EXPECT_EQ(TimeScale(), 1) << "30.1 s of unscaled time";
  EXPECT_EQ(journal.Take(), Lines{"end"}) << "nothing paid";
  EXPECT_EQ(Log::TakeTexts(), Lines{kEndLine});
  // Another minute brings no second notification, so the time-out fires once for a request.
  engine().Frame(60);
  EXPECT_TRUE(journal.Take().empty()) << "answered once";
}

TEST_F(RewardProtocolTest, EachRequestWaitsItsOwnTimeAndAnAnswerEndsTheWait) {
  AdEmpty& facade = StartWithAds();
  facade.ShowRewardPanel("", journal.Note("paid"));
  engine().Frame(20);
  facade.ShowRewardPanel("", journal.Note("paid"));
  // Had the first request kept its own timer, it would have run out during this frame, at 30 s.
  engine().Frame(15);
  EXPECT_EQ(TimeScale(), 0) << "35 s after the first request, 15 s after the second";
  engine().Frame(15.1);
  EXPECT_EQ(journal.Take(), Lines{"end"}) << "30.1 s after the second";

  // A new request after a time-out has to work as usual, and its answer must cancel the wait,
  // which the minute below checks.
  facade.ShowRewardPanel("", journal.Note("paid"));
  Answer("Reward");
  EXPECT_EQ(journal.Take(), (Lines{"paid", "end"}));
  engine().Frame(60);
  EXPECT_TRUE(journal.Take().empty()) << "no time-out after the answer";
}

TEST_F(RewardProtocolTest, TheTimeOutIsASettingAndZeroWaitsForEver) {
  // Zero turns the time-out off, so even 1000 s leave the world paused.
  AdEmpty& facade = StartFacade(std::string(kWithAds) + R"(, "rewardTimeoutSeconds": 0)");
  facade.ShowRewardPanel("", journal.Note("paid"));
  engine().Frame(1000);
  EXPECT_EQ(TimeScale(), 0);
  // Changed on the running facade; the next request picks it up and gives up after 5 s.
  facade.rewardTimeoutSeconds = 5;
  facade.ShowRewardPanel("", journal.Note("paid"));
  engine().Frame(5.1);
  EXPECT_EQ(TimeScale(), 1);
}

}  // namespace
