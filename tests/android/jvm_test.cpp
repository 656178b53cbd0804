// The JVM starts once per process; later starts keep it.
#include "platform/android/jvm.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/android/java_class.h"

namespace {

// Checks that the process keeps its first JVM: a second start returns false, and classes from the
// first class path can still be found. It relies on the test environment having started that JVM
// beforehand.
TEST(Jvm, SecondStartKeepsTheRunningJvm) {
  ASSERT_TRUE(android::HasJvm()) << "the test environment starts one";
  EXPECT_FALSE(android::StartJvm({.classPath = {"/nonexistent.jar"}})) << "a second start must be a no-op";
  EXPECT_NO_THROW(android::JavaClass("com.dossier.test.ProxyProbe"))
      << "the first start's class path still holds";
}

TEST(Jvm, HostJarIsBuilt) {
  EXPECT_TRUE(std::filesystem::is_regular_file(android::HostJarPath())) << android::HostJarPath();
}

}  // namespace
