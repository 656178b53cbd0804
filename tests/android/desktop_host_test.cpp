// The desktop host activity: its record, fields, reward answers, ad tag, throwing and lacking methods.
#include "platform/android/desktop_host.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/android/java_class.h"
#include "platform/android/player_activity.h"
#include "tests/android/sink_recorder.h"

namespace {

using namespace std::chrono_literals;

// Drives the desktop host activity through the Java proxies and checks what comes back, either in
// the host's call record or as messages delivered to a sink. Each test configures the host and
// only then fetches the activity, so it works on the one that configuration provides. Tests of
// incoming messages install a SinkRecorder before configuring, because messages come from another
// thread and may come early. The configuration belongs to the whole process, so the fixture ends
// each test by cancelling answers still due.
android::JavaObject CurrentActivity() {
  return android::JavaClass(android::kPlayerActivityClass).GetStaticObject(android::kCurrentActivityField);
}

class DesktopHost : public testing::Test {
 protected:
  // RecordsEveryCallOnce, for one, asks for rewards under the default delayed answer and does not
  // wait for them; without this step they could land in the next test's recorder.
  void TearDown() override {
    android::ConfigureDesktopHost({.rewardAnswer = std::nullopt});  // nothing of this test arrives later
  }
};

TEST_F(DesktopHost, RecordsEveryCallOnce) {
  android::ConfigureDesktopHost({});
  const android::JavaObject activity = CurrentActivity();
  activity.Call("ADShowBanner");
  activity.Call("ADShowReward", "\xE5\xAE\x9D\xE7\xAE\xB1\xE6\xBF\x80\xE5\x8A\xB1");
  activity.Call("ADShowReward", "");
  // A call without text is recorded as its bare name, while an empty text leaves the separating
  // space, so the two stay distinct.
  EXPECT_EQ(
      android::TakeHostCalls(),
      (std::vector<std::string>{
          "ADShowBanner", "ADShowReward \xE5\xAE\x9D\xE7\xAE\xB1\xE6\xBF\x80\xE5\x8A\xB1", "ADShowReward "}));
  EXPECT_TRUE(android::TakeHostCalls().empty()) << "a take clears the record";
}

TEST_F(DesktopHost, HoldsPlatformNameAndEnableAD) {
  struct Case {
    std::string platform;
    bool enableAD;
  };
  // The last name holds a character outside the BMP, which needs a surrogate pair in Java and so
  // tests the conversion as well as the field.
  for (const Case& c : {Case{"MI", false}, Case{"OPPO", true}, Case{"mi \xF0\x9F\x98\x80", true}}) {
    android::ConfigureDesktopHost({.platformName = c.platform, .enableAD = c.enableAD});
    // Fetched again for each case, since the host has just been configured anew.
    const android::JavaObject activity = CurrentActivity();
    EXPECT_EQ(activity.GetStaticString("platformName"), c.platform)
        << "inherited static of the activity's class";
    EXPECT_EQ(activity.GetBool("EnableAD"), c.enableAD) << c.platform;
  }
  // A missing optional becomes a null Java field, which the proxy reports as an error rather than
  // as an empty text.
  android::ConfigureDesktopHost({.platformName = std::nullopt});
  EXPECT_THROW(CurrentActivity().GetStaticString("platformName"), android::JavaError)
      << "a null platform name";
}

TEST_F(DesktopHost, AnswersRewardRequestsFromItsOwnThread) {
  struct Case {
    std::string answer;
    std::string facade;
  };
  // Varies the answer and the receiving object together. A failure text takes the same route as a
  // reward, so telling them apart is left to the receiver.
  for (const Case& c : {Case{"Reward", "AdEmpty"}, Case{"fail: no fill", "Facade"}}) {
    SinkRecorder recorder;
    android::ConfigureDesktopHost(
        {.rewardAnswer = c.answer, .rewardDelaySeconds = 0.01, .facadeObject = c.facade});
    CurrentActivity().Call("ADShowReward", "Reward");
    const std::vector<HostMessage> messages = recorder.WaitFor(1);
    ASSERT_EQ(messages.size(), 1u) << c.answer;
    EXPECT_EQ(messages[0].object, c.facade);
    EXPECT_EQ(messages[0].method, "ReceiveRewardFromAndroid");
    EXPECT_EQ(messages[0].text, c.answer);
    // The answer does not arrive on the calling thread, so a sink has to guard the state it shares
    // with the caller.
    EXPECT_NE(messages[0].thread, std::this_thread::get_id());
  }
}

TEST_F(DesktopHost, DefaultAnswerIsRewardAfterOneSecond) {
  SinkRecorder recorder;
  android::ConfigureDesktopHost({});
  // Taken before the request, so that the measured time covers the whole delay.
  const auto asked = std::chrono::steady_clock::now();
  CurrentActivity().Call("ADShowReward", "Reward");
  const std::vector<HostMessage> messages = recorder.WaitFor(1);
  const auto waited = std::chrono::steady_clock::now() - asked;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Reward");
  // The bound sits 10 ms below the full second to leave room for timer rounding. There is no upper
  // bound, because a busy machine may deliver late.
  EXPECT_GE(waited, 990ms) << "the answer comes one second after the request";
}

TEST_F(DesktopHost, UnansweredOrCancelledRewardsNeverArrive) {
  SinkRecorder recorder;
  // With a delay of zero, an answer sent by mistake would be due at once and would show up in the
  // wait below.
  android::ConfigureDesktopHost({.rewardAnswer = std::nullopt, .rewardDelaySeconds = 0});
  CurrentActivity().Call("ADShowReward", "Reward");
  // Leaves rewardAnswer at its default, so this request really has an answer due after 0.1 s.
  android::ConfigureDesktopHost({.rewardDelaySeconds = 0.1});
  CurrentActivity().Call("ADShowReward", "Reward");
  android::ConfigureDesktopHost({.rewardAnswer = std::nullopt});  // cancels the pending answer
  // The wait is three times the 0.1 s delay, so an answer that escaped cancelling would have time
  // to arrive. The test spends the full 300 ms when it passes.
  EXPECT_TRUE(recorder.WaitFor(1, 300ms).empty());
}

TEST_F(DesktopHost, SendsTheAdTagAtStartWhenAsked) {
  SinkRecorder recorder;
  // Configuring alone triggers the message, with no call on the activity, so the recorder has to
  // be in place already.
  android::ConfigureDesktopHost({.sendAdTag = true});
  const std::vector<HostMessage> messages = recorder.WaitFor(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].object, "AdEmpty");
  EXPECT_EQ(messages[0].method, "SetAdTagToTrue");
  EXPECT_EQ(messages[0].text, "");
}

TEST_F(DesktopHost, ThrowsFromConfiguredMethodsAfterRecordingThem) {
  android::ConfigureDesktopHost({.throwingMethods = {"ADShowChaPing", "ADShowReward"}});
  const android::JavaObject activity = CurrentActivity();
  EXPECT_THROW(activity.Call("ADShowChaPing"), android::JavaError);
  EXPECT_THROW(activity.Call("ADShowReward", "Reward"), android::JavaError);
  EXPECT_NO_THROW(activity.Call("ADShowBanner"));
  // The throwing calls are in the record too, so an entry shows that a call reached the host, not
  // that it succeeded.
  EXPECT_EQ(android::TakeHostCalls(),
            (std::vector<std::string>{"ADShowChaPing", "ADShowReward Reward", "ADShowBanner"}));
}

TEST_F(DesktopHost, SecondHostClassLacksOnlyADShowMobileType) {
  android::ConfigureDesktopHost({.activityClass = std::string(android::kHostWithoutMobileType)});
  const android::JavaObject activity = CurrentActivity();
  EXPECT_THROW(activity.Call("ADShowMobileType"), android::JavaError);
  EXPECT_NO_THROW(activity.Call("ADShowBanner"));
  // Only the one method is gone: the platform name, left at its default here, can still be read.
  EXPECT_EQ(activity.GetStaticString("platformName"), "VIVO");
  android::ConfigureDesktopHost({});
  // Uses a newly fetched activity, because the one above still belongs to the class without the
  // method.
  EXPECT_NO_THROW(CurrentActivity().Call("ADShowMobileType"));
}

TEST_F(DesktopHost, NoActivityOrABarePlayerActivity) {
  android::ConfigureDesktopHost({.activityClass = ""});
  EXPECT_THROW(CurrentActivity(), android::JavaError) << "no current activity";
  android::ConfigureDesktopHost({.activityClass = std::string(android::kPlayerActivityClass)});
  // This class exists and gives an activity, but it has none of the host's own methods or fields,
  // so each look-up below fails by itself.
  const android::JavaObject bare = CurrentActivity();
  EXPECT_THROW(bare.Call("ADShowBanner"), android::JavaError);
  EXPECT_THROW(bare.GetStaticString("platformName"), android::JavaError);
  EXPECT_THROW(bare.GetBool("EnableAD"), android::JavaError);
}

TEST_F(DesktopHost, PostedMessagesArriveInOrderFromTheHostThread) {
  SinkRecorder recorder;
  android::ConfigureDesktopHost({});
  constexpr int kCount = 200;
  for (int i = 0; i < kCount; ++i) {
    android::PostHostMessage("Chest", "HideChestPanel", std::to_string(i));
  }
  const std::vector<HostMessage> messages = recorder.WaitFor(kCount);
  // Has to stop the test on a mismatch, since the loop below indexes up to kCount.
  ASSERT_EQ(messages.size(), size_t{kCount});
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(messages[i].text, std::to_string(i));
    ASSERT_EQ(messages[i].object, "Chest");
    ASSERT_EQ(messages[i].method, "HideChestPanel");
    ASSERT_NE(messages[i].thread, std::this_thread::get_id());
  }
}

TEST_F(DesktopHost, ASentMessageHasReachedTheGameWhenTheCallReturns) {
  SinkRecorder recorder;
  android::ConfigureDesktopHost({});
  // Posted but not waited for, so that the send below has an earlier message to queue behind.
  android::PostHostMessage("Chest", "HideChestPanel", "due first");
  android::SendHostMessage("AdEmpty", "ReceiveRewardFromAndroid", "Reward \xF0\x9F\x98\x80");
  // A zero timeout only looks at what has arrived. Both messages must therefore have been
  // delivered by the time SendHostMessage returned.
  const std::vector<HostMessage> messages = recorder.WaitFor(2, 0ms);
  ASSERT_EQ(messages.size(), 2u) << "both are there without waiting";
  EXPECT_EQ(messages[0].text, "due first") << "after the messages already due";
  EXPECT_EQ(messages[1].object, "AdEmpty");
  EXPECT_EQ(messages[1].method, "ReceiveRewardFromAndroid");
  EXPECT_EQ(messages[1].text, "Reward \xF0\x9F\x98\x80") << "through Java's UTF-16 and back";
  EXPECT_NE(messages[1].thread, std::this_thread::get_id()) << "from the host's thread, by the native entry";
}

}  // namespace
