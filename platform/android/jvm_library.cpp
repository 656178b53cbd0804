// Finding libjvm.so and taking JNI_CreateJavaVM and JNI_GetCreatedJavaVMs from it with dlopen/dlsym.
#include "platform/android/jvm_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/android/java_error.h"

namespace android::jni {
namespace {

constexpr char kPackage[] = "openjdk-17-jdk-headless";

// Only builds the path, without checking that it exists: LoadJvmLibrary skips a folder that has no
// such file. This is the layout since JDK 9; JDK 8 keeps its library under jre, so it is passed
// over.
std::filesystem::path LibraryIn(const std::filesystem::path& jdk) {
  return jdk / "lib" / "server" / "libjvm.so";
}

// The JDKs under `root` (one folder each; default-java first), none when it cannot be read.
std::vector<std::filesystem::path> JdksUnder(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> jdks;
  // With an error code the iterator reports failure here instead of throwing, so a missing root
  // gives an empty list and a failure midway keeps the folders read so far.
  std::error_code error;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    jdks.push_back(it->path());
  }
  // Directory order is unspecified, so sorting makes the choice repeatable. Past default-java the
  // order is by text, not version: java-11 comes before java-17, and also before java-8.
  std::sort(jdks.begin(), jdks.end(), [](const auto& a, const auto& b) {
    const bool aDefault = a.filename() == "default-java", bDefault = b.filename() == "default-java";
    return aDefault != bDefault ? aDefault : a < b;
  });
  return jdks;
}

// Where a path leads, so that two names of one JDK (symbolic links) are tried once.
std::filesystem::path Identity(const std::filesystem::path& path) {
  std::error_code error;
  // The weak form also accepts a path whose last parts do not exist, as for a JDK folder without
  // the library. On an error the path stands for itself.
  auto real = std::filesystem::weakly_canonical(path, error);
  return error ? path : real;
}

}  // namespace

std::vector<std::filesystem::path> JvmLibraryCandidates(const std::string& javaHome,
                                                        const std::filesystem::path& configuredJdk,
                                                        const std::filesystem::path& jvmRoot) {
  std::vector<std::filesystem::path> jdks;
  if (!javaHome.empty()) jdks.emplace_back(javaHome);
  if (!configuredJdk.empty()) jdks.push_back(configuredJdk);
  for (auto& jdk : JdksUnder(jvmRoot)) jdks.push_back(std::move(jdk));
  std::vector<std::filesystem::path> candidates, seen;
  for (const auto& jdk : jdks) {
    auto library = LibraryIn(jdk);
    auto identity = Identity(library);
    // The first spelling wins, so an earlier source keeps its priority. If default-java links to
    // java-17, only the default-java path is listed.
    if (std::find(seen.begin(), seen.end(), identity) != seen.end()) continue;
    seen.push_back(identity);
    candidates.push_back(library);
  }
  return candidates;
}

JvmLibrary LoadJvmLibrary(const std::vector<std::filesystem::path>& candidates) {
  std::string tried;
  for (const auto& candidate : candidates) {
    std::error_code error;
    // A missing file is no failure worth a reason: it appears in the final message only through
    // the list of places looked in.
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    // Never closed: the JVM cannot be unloaded once created.
    void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
      // Another architecture's JDK, say: note why and go on.
      const char* why = dlerror();
      tried += "; " + candidate.string() + ": " + (why != nullptr ? why : "cannot be loaded");
      continue;
    }
    JvmLibrary library;
    library.createJavaVM =
        reinterpret_cast<decltype(library.createJavaVM)>(dlsym(handle, "JNI_CreateJavaVM"));
    library.getCreatedJavaVMs =
        reinterpret_cast<decltype(library.getCreatedJavaVMs)>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    // Both entry points are required, because StartJvm asks for running VMs before it creates one.
    if (library.createJavaVM != nullptr && library.getCreatedJavaVMs != nullptr) return library;
    tried += "; " + candidate.string() + ": not a JVM library";
  }
  std::string where;
  for (const auto& candidate : candidates) where += (where.empty() ? "" : ", ") + candidate.string();
  throw JavaError("no Java VM found (looked for " + (where.empty() ? std::string("nothing") : where) + tried +
                  "): install the Debian package " + kPackage + ", or set JAVA_HOME to a JDK");
}

const JvmLibrary& ProcessJvmLibrary() {
  static std::mutex loading;
  static std::optional<JvmLibrary> loaded;
  std::lock_guard lock(loading);
  // The lock is held through loading, so a second thread waits and then gets the same library.
  // When loading throws, the optional stays empty and the next call searches again, reading
  // JAVA_HOME afresh.
  if (!loaded) {
    const char* javaHome = std::getenv("JAVA_HOME");
    // An unset JAVA_HOME becomes empty text, which the candidate list leaves out; a string cannot
    // be built from null.
    loaded = LoadJvmLibrary(
        JvmLibraryCandidates(javaHome != nullptr ? javaHome : "", DOSSIER_JDK_HOME, "/usr/lib/jvm"));
  }
  return *loaded;
}

}  // namespace android::jni
