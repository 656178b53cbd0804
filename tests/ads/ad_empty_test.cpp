// The facade against the desktop host: each request's host call and line, failures swallowed, the store
// platform read with its exact-match rules and its rules applied, and host messages sent from a Java thread.
#include "ads/ad_empty.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/android/player_activity.h"
#include "tests/ads/facade_host_fixture.h"
#include "tests/ads/facade_operation_table.h"

namespace {

using adstest::kFrame;
using adstest::Lines;
using engine::Log;
using Platform = AdEmpty::platformName;

// Runs the facade against a desktop host that records what reaches it. A test configures the host,
// starts the facade, makes its calls and then takes two records: the host calls and the log texts.
// Taking a record empties it, so every check covers only what happened since the last take, and a
// forgotten take would spill into the next comparison.
class FacadeWithHostTest : public adstest::FacadeHostTest {
 protected:
  // A facade created while the host holds `platformName`; returns the store platform it decided on.
  // `activityClass`: nullopt for the full desktop host, "" for no current activity.
  Platform CreateFacadeWith(std::optional<std::string> platformName,
                            std::optional<std::string> activityClass = std::nullopt) {
    // The host has to hold the name before StartFacade, because the platform is settled while the
    // facade is created.
    android::DesktopHostConfig config{.platformName = std::move(platformName)};
    // Tests for presence, not for emptiness: "" is passed on and means no current activity, while
    // nullopt keeps the config's default class.
    if (activityClass) config.activityClass = *activityClass;
    UseHost(config);
    StartEngine();
    StartFacade();
    return AdEmpty::CurrentPlatform();
  }
};

// One facade serves the whole table, so a call or line left over from one operation would fail the
// next row. Each operation must produce exactly one host call.
TEST_F(FacadeWithHostTest, EachOperationReachesItsHostMethodAfterItsLine) {
  AdEmpty& facade = StartFacade();
  for (const auto& op : adstest::FacadeOperations()) {
    op.run(facade);
    EXPECT_EQ(Log::TakeTexts(), op.lines) << op.name;
    EXPECT_EQ(android::TakeHostCalls(), Lines{op.hostCall}) << op.name;
  }
}

// With AdTag clear the facade answers the request itself: the log gets the request and the end
// line, and the host hears nothing. With AdTag set the request is forwarded and no end line
// follows.
TEST_F(FacadeWithHostTest, RewardRequestsReachTheHostOnlyWithAdTagSet) {
  AdEmpty& facade = StartFacade();
  facade.ADShowReward("宝箱激励");
  EXPECT_TRUE(android::TakeHostCalls().empty()) << "AdTag clear: answered by the facade";
  EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowReward:宝箱激励", adstest::kEndLine}));
  facade.SetAdTagToTrue();
  // The award is passed through unchanged, even when empty: "" is recorded as "ADShowReward " with
  // the trailing space.
  for (const std::string award : {"宝箱激励", "Reward", ""}) {
    facade.ADShowReward(award);
    EXPECT_EQ(android::TakeHostCalls(), Lines{"ADShowReward " + award}) << "'" << award << "'";
    EXPECT_EQ(Log::TakeTexts(), Lines{"ADShowReward:" + award})
        << "'" << award << "': the host answers later";
  }
}

TEST_F(FacadeWithHostTest, AMissingOrThrowingHostMethodIsSwallowedAndTheNextCallWorks) {
  // Sets up both kinds of failure at once: a host class that lacks ADShowMobileType, and two
  // methods that exist but throw.
  UseHost({.activityClass = std::string(android::kHostWithoutMobileType),
           .throwingMethods = {"DestroyNativeAd", "ADShowChaPing"}});
  AdEmpty& facade = StartFacade();
  EXPECT_NO_THROW(facade.ADShowMobileType());
  EXPECT_NO_THROW(facade.Btn_CloseNativeAd());
  EXPECT_NO_THROW(facade.ADShowChaPing());
  facade.Btn_EnableShowBanner();
  EXPECT_EQ(Log::TakeTexts(),
            (Lines{"ADShowMobileType", "CloseNativeAd", "ADShowChaPing", "EnableShowBanner"}))
      << "each line, and nothing about the failures";
  // A throwing method is recorded because it was reached; the missing one is not. Four operations
  // therefore leave three calls. Btn_CloseNativeAd arrives under the host's own name,
  // DestroyNativeAd.
  EXPECT_EQ(android::TakeHostCalls(), (Lines{"DestroyNativeAd", "ADShowChaPing", "EnableShowBanner"}));
}

// A name that matches no exact text leaves the platform as the previous facade set it, and that
// value survives a new engine. Each row therefore creates a first facade to plant a known
// platform, then a second one to test.
TEST_F(FacadeWithHostTest, ThePlatformNameMatchesOnlyTheExactTexts) {
  struct Case {
    std::optional<std::string> before;         // what an earlier facade read
    std::optional<std::string> host;           // what the host holds now; nullopt: a null field
    std::optional<std::string> activityClass;  // nullopt: the full desktop host; "": no activity
    Platform expected;
  };
  const std::string noMember(android::kPlayerActivityClass);
  // In the rows that must not match, the planted platform differs from the one a looser comparison
  // would pick. "MI " after "OPPO" stays OPPO, so trimming would be caught; "oppo" after "MI"
  // stays MI, so ignoring case would be.
  const Case cases[] = {
      {"VIVO", "MI", {}, Platform::MI},       {"VIVO", "OPPO", {}, Platform::OPPO},
      {"OPPO", "VIVO", {}, Platform::VIVO},   {"OPPO", "mi", {}, Platform::OPPO},
      {"MI", "oppo", {}, Platform::MI},       {"OPPO", "MI ", {}, Platform::OPPO},
      {"MI", "", {}, Platform::MI},           {"OPPO", std::nullopt, {}, Platform::OPPO},
      {"MI", "VIVO", noMember, Platform::MI}, {"OPPO", "VIVO", "", Platform::OPPO},
  };
  for (const Case& c : cases) {
    CreateFacadeWith(c.before);
    const std::string label = "host '" + c.host.value_or("<null>") + "' after '" + c.before.value_or("") +
                              "' with activity class '" + c.activityClass.value_or("the full host") + "'";
    EXPECT_EQ(CreateFacadeWith(c.host, c.activityClass), c.expected) << label;
    EXPECT_TRUE(android::TakeHostCalls().empty()) << label << ": reading the field calls nothing";
  }
}

TEST_F(FacadeWithHostTest, OnOppoTheInterstitialBecomesANativeAdExceptForTheStaticTwin) {
  ASSERT_EQ(CreateFacadeWith("OPPO"), Platform::OPPO);
  AdEmpty& facade = *AdEmpty::Instance;
  facade.ADShowChaPing();
  EXPECT_EQ(android::TakeHostCalls(), Lines{"ADShowNative"});
  EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowNative", "OPPO平台插屏自动转化为原生"}));
  // The static form skips the OPPO rule and asks the host for the interstitial itself, which is
  // why only one line is logged.
  AdEmpty::ADShowChaPing_Static();
  EXPECT_EQ(android::TakeHostCalls(), Lines{"ADShowChaPing"});
  EXPECT_EQ(Log::TakeTexts(), Lines{"ADShowChaPing"});
  facade.ADShowNative(false);
  EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowNative", "非小米平台，原生已禁用"}));

  // This starts a new engine and facade, so the rest goes through Instance again and not through
  // the earlier reference.
  ASSERT_EQ(CreateFacadeWith("MI"), Platform::MI);
  AdEmpty::Instance->ADShowChaPing();
  AdEmpty::Instance->ADShowNative(false);
  EXPECT_EQ(android::TakeHostCalls(), (Lines{"ADShowChaPing", "ADShowNative"}));
  EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowChaPing", "ADShowNative"})) << "MI keeps native ads";
}

TEST_F(FacadeWithHostTest, HostMessagesFromAJavaThreadArriveOnTheMainThreadAtTheNextFrame) {
  UseHost({.rewardAnswer = "Reward", .rewardDelaySeconds = 0}, /*answers=*/true);
  AdEmpty& facade = StartFacade();
  android::PostHostMessage("AdEmpty", "SetAdTagToTrue", "");
  ASSERT_TRUE(MessagesQueued(1));
  EXPECT_FALSE(facade.AdTag) << "queued, not yet delivered";
  engine().Frame(kFrame);
  EXPECT_TRUE(facade.AdTag);

  // A default thread id equals that of no running thread, so it can stand for "not paid yet".
  std::thread::id paidOn;
  facade.ShowRewardPanel("", [&paidOn] { paidOn = std::this_thread::get_id(); });
  // Waiting for the queued answer first gives the next checks their meaning: the answer is already
  // there, and still nothing is paid until a frame runs. The empty award was sent to the host as
  // "Reward".
  ASSERT_TRUE(MessagesQueued(1)) << "the host's answer";
  EXPECT_EQ(TimeScale(), 0) << "waiting for the answer";
  EXPECT_EQ(paidOn, std::thread::id()) << "nothing paid before the frame";
  engine().Frame(kFrame);
  EXPECT_EQ(paidOn, std::this_thread::get_id()) << "paid on the main thread";
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(android::TakeHostCalls(), Lines{"ADShowReward Reward"});
}

TEST_F(FacadeWithHostTest, TheHostCanSetTheAdTagOnceTheFacadeExists) {
  AdEmpty& facade = StartFacade();
  // Here the host is configured after the facade exists, since configuring it with sendAdTag is
  // what queues the message.
  UseHost({.sendAdTag = true});
  ASSERT_TRUE(MessagesQueued(1));
  engine().Frame(kFrame);
  EXPECT_TRUE(facade.AdTag);
  facade.SetAdTagToTrue();
  EXPECT_TRUE(facade.AdTag) << "twice: still true";
}

}  // namespace
