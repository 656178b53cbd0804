// Finding the JVM's library at run time: where it looks, in which order, and what it says when none loads.
#include "platform/android/jvm_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/android/java_error.h"

namespace {

namespace fs = std::filesystem;

// Builds a small folder of fake JDKs and checks which library paths are proposed, in what order,
// and how loading works through them. The folder holds a-jdk, b-jdk and the link default-java
// pointing to a-jdk, so one JDK can be reached under two names. Its name carries the process id,
// which keeps test programs running side by side apart, and it is removed before and after each
// test.
class JvmLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("dossier-jvm-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* jdk : {"b-jdk", "a-jdk"}) fs::create_directories(root / jdk / "lib" / "server");
    fs::create_directory_symlink(root / "a-jdk", root / "default-java");
  }
  void TearDown() override { fs::remove_all(root); }
  static fs::path Library(const fs::path& jdk) { return jdk / "lib" / "server" / "libjvm.so"; }

  fs::path root;
};

TEST_F(JvmLibraryTest, JavaHomeThenTheConfiguredJdkThenEveryJdkDefaultFirstEachOnce) {
  // The folder of JDKs would add default-java, a-jdk and b-jdk. The first is kept, a-jdk resolves
  // to the same place, and b-jdk is already listed, so three paths remain. None of these library
  // files exists at this point, so candidates are proposed without checking for the file.
  EXPECT_EQ(android::jni::JvmLibraryCandidates("/opt/home-jdk", root / "b-jdk", root),
            (std::vector<fs::path>{Library("/opt/home-jdk"), Library(root / "b-jdk"),
                                   Library(root / "default-java")}))
      << "a-jdk is default-java under another name; b-jdk is the configured one";
  EXPECT_EQ(android::jni::JvmLibraryCandidates("", "", root / "missing"), std::vector<fs::path>{})
      << "no JAVA_HOME, no configured JDK, no folder of JDKs";
}

TEST_F(JvmLibraryTest, NoLoadableLibraryNamesWhatWasTriedAndThePackage) {
  // Sets up two kinds of failure: b-jdk has no library file at all, while a-jdk has one that
  // cannot be loaded.
  std::ofstream(Library(root / "a-jdk")) << "not an ELF file";
  try {
    android::jni::LoadJvmLibrary({Library(root / "b-jdk"), Library(root / "a-jdk")});
    FAIL() << "nothing there can load";
  } catch (const android::JavaError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(Library(root / "b-jdk").string()), std::string::npos) << message;
    // The colon and space after the path show that a reason follows it.
    EXPECT_NE(message.find(Library(root / "a-jdk").string() + ": "), std::string::npos)
        << "why a file that is there did not load: " << message;
    EXPECT_NE(message.find("install the Debian package openjdk-17-jdk-headless"), std::string::npos)
        << message;
  }
}

TEST_F(JvmLibraryTest, TheFirstCandidateThatLoadsServes) {
  std::ofstream(Library(root / "a-jdk")) << "not an ELF file";
  // The two candidates that fail come first, so success proves that loading goes on to the next
  // one.
  const auto library = android::jni::LoadJvmLibrary(
      {Library(root / "b-jdk"), Library(root / "a-jdk"), Library(DOSSIER_JDK_HOME)});
  EXPECT_NE(library.createJavaVM, nullptr);
  EXPECT_NE(library.getCreatedJavaVMs, nullptr);
}

}  // namespace
