// AdvertisingSystem against the desktop host: each operation's host call and line, failures swallowed.
#include "ads/advertising_system.h"

#include <gtest/gtest.h>

#include "platform/android/desktop_host.h"
#include "platform/android/player_activity.h"
#include "platform/engine/log.h"
#include "tests/ads/operation_table.h"

namespace {

using Calls = std::vector<std::string>;

// Covers the static operations, which need no engine or facade. Each writes its log line and then
// tries the host method, so the line is there even when the call fails. Tests set the host up, run
// operations and take both records, which empties them for the next check.
class AdvertisingSystemTest : public testing::Test {
 protected:
  // Takes the config by value so that it can switch the reward answer off whatever the test asked
  // for, then clears the log so that a test starts from an empty one.
  static void UseHost(android::DesktopHostConfig config) {
    config.rewardAnswer = std::nullopt;  // answers belong to the facade's tests
    android::ConfigureDesktopHost(config);
    engine::Log::Clear();
  }
  void SetUp() override { UseHost({}); }
};

TEST_F(AdvertisingSystemTest, EachOperationReachesItsHostMethodAfterItsLine) {
  for (const HostOperation& op : HostOperations()) {
    op.run();
    EXPECT_EQ(engine::Log::TakeTexts(), op.lines) << op.name;
    EXPECT_EQ(android::TakeHostCalls(), Calls{op.hostCall}) << op.name;
  }
}

// Runs the whole table on a host class that lacks one method. The lines stay complete while that
// operation's host call is absent, and the rows after it show that the failure does not carry
// over.
TEST_F(AdvertisingSystemTest, AMissingMethodIsSwallowedAndEveryOtherOperationWorks) {
  UseHost({.activityClass = std::string(android::kHostWithoutMobileType)});
  for (const HostOperation& op : HostOperations()) {
    EXPECT_NO_THROW(op.run()) << op.name;
    EXPECT_EQ(engine::Log::TakeTexts(), op.lines) << op.name << ": its line, and nothing about the failure";
    const Calls expected = op.hostCall == "ADShowMobileType" ? Calls{} : Calls{op.hostCall};
    EXPECT_EQ(android::TakeHostCalls(), expected) << op.name;
  }
}

TEST_F(AdvertisingSystemTest, AThrowingHostMethodIsSwallowedAndTheNextCallWorks) {
  // Covers a throw both without an argument and with one. Both calls still appear in the record,
  // because the methods were reached before they threw.
  UseHost({.throwingMethods = {"ADShowChaPing", "ADShowReward"}});
  EXPECT_NO_THROW(AdvertisingSystem::ADShowChaPing());
  EXPECT_NO_THROW(AdvertisingSystem::ADShowReward("Reward"));
  AdvertisingSystem::ADShowBanner();
  EXPECT_EQ(engine::Log::TakeTexts(), (Calls{"ADShowChaPing", "ADShowReward:Reward", "ADShowBanner"}));
  EXPECT_EQ(android::TakeHostCalls(), (Calls{"ADShowChaPing", "ADShowReward Reward", "ADShowBanner"}));
}

TEST_F(AdvertisingSystemTest, WithoutAnActivityOperationsOnlyWriteTheirLines) {
  // The empty class stands for no current activity. Both hosts must give the same outcome: no
  // exception and just the operation's own line.
  for (const char* activityClass : {"", "com.dossier.engine.PlayerActivity"}) {
    UseHost({.activityClass = activityClass});
    for (const HostOperation& op : HostOperations()) {
      EXPECT_NO_THROW(op.run()) << op.name;
      EXPECT_EQ(engine::Log::TakeTexts(), op.lines)
          << op.name << " with activity class '" << activityClass << "'";
    }
  }
}

TEST_F(AdvertisingSystemTest, CallHostTellsWhetherTheHostMethodRan) {
  UseHost({.throwingMethods = {"DisableShowBanner"}});
  EXPECT_TRUE(AdvertisingSystem::CallHost("SignOutOnlyAccount"));
  EXPECT_TRUE(AdvertisingSystem::CallHost("ADShowReward", "Reward"));
  EXPECT_FALSE(AdvertisingSystem::CallHost("DisableShowBanner")) << "the host threw";
  EXPECT_FALSE(AdvertisingSystem::CallHost("NoSuchHostMethod"));
  // The argument is part of the lookup: ADShowBanner exists without text, so asking for it with
  // text finds nothing and returns false.
  EXPECT_FALSE(AdvertisingSystem::CallHost("ADShowBanner", "unexpected text")) << "no method of that shape";
  EXPECT_TRUE(AdvertisingSystem::TryADShowReward("Reward"));
  EXPECT_EQ(engine::Log::TakeTexts(), Calls{"ADShowReward:Reward"}) << "only TryADShowReward writes a line";
  // Six attempts leave four records. DisableShowBanner is among them although it returned false,
  // since it ran and threw; the unknown name and the wrong shape never reached a method.
  EXPECT_EQ(android::TakeHostCalls(),
            (Calls{"SignOutOnlyAccount", "ADShowReward Reward", "DisableShowBanner", "ADShowReward Reward"}));
  // The same request succeeded a moment ago, so the false result comes from the throw alone.
  UseHost({.throwingMethods = {"ADShowReward"}});
  EXPECT_FALSE(AdvertisingSystem::TryADShowReward("Reward"));
}

TEST_F(AdvertisingSystemTest, ReadsThePlatformNameAsTheHostHoldsIt) {
  struct Case {
    std::string activityClass;
    std::optional<std::string> held;
    std::optional<std::string> read;
  };
  // The name comes back as held, "mi" included; deciding which texts count is left to the facade.
  // An empty name stays distinct from null, while a null field, a class without the field and no
  // activity all read as nullopt.
  const Case cases[] = {
      {std::string(android::kDesktopHostActivity), "MI", "MI"},
      {std::string(android::kDesktopHostActivity), "mi", "mi"},
      {std::string(android::kDesktopHostActivity), "OPPO", "OPPO"},
      {std::string(android::kDesktopHostActivity), "", ""},
      {std::string(android::kDesktopHostActivity), std::nullopt, std::nullopt},
      {std::string(android::kPlayerActivityClass), "MI", std::nullopt},
      {"", "MI", std::nullopt},
  };
  for (const Case& c : cases) {
    UseHost({.activityClass = c.activityClass, .platformName = c.held});
    EXPECT_EQ(AdvertisingSystem::ReadPlatformName(), c.read)
        << c.activityClass << " " << c.held.value_or("null");
  }
  EXPECT_TRUE(engine::Log::TakeTexts().empty()) << "platform reads write nothing";
}

// Unlike the platform name, a bool has no value to spare for "could not be read", so a failed read
// throws and the caller has to handle it.
TEST_F(AdvertisingSystemTest, ReadsEnableADOrThrows) {
  for (const bool enabled : {true, false}) {
    UseHost({.enableAD = enabled});
    EXPECT_EQ(AdvertisingSystem::ReadEnableAD(), enabled);
  }
  UseHost({.activityClass = std::string(android::kPlayerActivityClass)});
  EXPECT_THROW(AdvertisingSystem::ReadEnableAD(), std::exception) << "no field EnableAD";
  EXPECT_TRUE(AdvertisingSystem::CallHost("ADShowBanner") == false);
  // Restores the full host to show that the thrown read leaves nothing behind that would spoil the
  // next one.
  UseHost({});
  EXPECT_TRUE(AdvertisingSystem::ReadEnableAD()) << "the read after a failure works";
}

}  // namespace
