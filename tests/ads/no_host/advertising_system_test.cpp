// Without a JVM, as on every platform but Android: this program never starts one.
#include "ads/advertising_system.h"

#include <gtest/gtest.h>

#include "platform/android/jvm.h"
#include "platform/engine/log.h"
#include "tests/ads/operation_table.h"

namespace {

TEST(AdvertisingSystemNoHost, EveryOperationWritesItsLineAndReturns) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::Clear();
  // The log is shared by the whole program and was cleared above. TakeTexts empties it again after
  // each operation, so lines cannot carry over.
  for (const HostOperation& op : HostOperations()) {
    EXPECT_NO_THROW(op.run()) << op.name;
    EXPECT_EQ(engine::Log::TakeTexts(), op.lines) << op.name;
  }
  EXPECT_FALSE(android::HasJvm());
}

TEST(AdvertisingSystemNoHost, HostReadsAndCallsFailQuietly) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::Clear();
  EXPECT_FALSE(AdvertisingSystem::CallHost("SignOutOnlyAccount"));
  EXPECT_FALSE(AdvertisingSystem::TryADShowReward("Reward"));
  EXPECT_EQ(AdvertisingSystem::ReadPlatformName(), std::nullopt);
  // This read throws where ReadPlatformName returns an empty optional, so its callers must be
  // ready to catch.
  EXPECT_THROW(AdvertisingSystem::ReadEnableAD(), std::exception);
  // Four calls leave one line: TryADShowReward logs its request even though it then returns false,
  // and the other three write nothing.
  EXPECT_EQ(engine::Log::TakeTexts(), std::vector<std::string>{"ADShowReward:Reward"});
}

}  // namespace
