// One JVM for the whole test program (a second could never start), with the probe jar after the host jar.
#include <gtest/gtest.h>

#include "platform/android/jvm.h"
#include "platform/engine/log.h"

namespace {

class JvmEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    // -Xcheck:jni aborts on a JNI call made with an exception pending, and warns on unchecked calls.
    android::StartJvm({.classPath = {DOSSIER_PROBE_JAR}, .options = {"-Xcheck:jni"}});
  }
};

[[maybe_unused]] testing::Environment* const kJvm = testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace
