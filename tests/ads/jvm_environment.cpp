// One JVM for the whole ads_tests program (a second could never start), with our desktop host activity
// installed. Tests configure the host as they need; none is left answering rewards into a later test.
#include <gtest/gtest.h>

#include "platform/android/desktop_host.h"
#include "platform/android/jvm.h"
#include "platform/engine/log.h"

namespace {

class JvmEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    android::StartJvm({.options = {"-Xcheck:jni"}});
    android::ConfigureDesktopHost({.rewardAnswer = std::nullopt});
  }
};

[[maybe_unused]] testing::Environment* const kJvm = testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace
