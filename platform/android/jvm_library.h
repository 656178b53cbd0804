// Private to platform/android and its tests (it exposes JNI types): the desktop JVM's library, found and
// loaded at run time, so that the game starts on a machine without a JDK and only --host jvm needs one.
// Android never loads it: the runtime's VM arrives through JNI_OnLoad.
#pragma once

#include <jni.h>

#include <filesystem>
#include <string>
#include <vector>

namespace android::jni {

// The two entry points the bridge takes from libjvm; everything else goes through the VM's function tables.
struct JvmLibrary {
  jint (*createJavaVM)(JavaVM** vm, void** env, void* args) = nullptr;
  jint (*getCreatedJavaVMs)(JavaVM** vms, jsize count, jsize* created) = nullptr;
};

// Where to look for libjvm.so, in order: $JAVA_HOME (`javaHome`, unless empty), the JDK found when the game
// was configured (`configuredJdk`), then every JDK under `jvmRoot`, default-java first. No duplicates.
std::vector<std::filesystem::path> JvmLibraryCandidates(const std::string& javaHome,
                                                        const std::filesystem::path& configuredJdk,
                                                        const std::filesystem::path& jvmRoot);

// The first candidate that loads and has both entry points. The library stays loaded for the process's life.
// Throws JavaError naming what was tried and the package that provides a JVM.
JvmLibrary LoadJvmLibrary(const std::vector<std::filesystem::path>& candidates);

// Loaded once per process from the default candidates (the environment's JAVA_HOME, the configured JDK,
// /usr/lib/jvm); thread-safe. Throws JavaError as LoadJvmLibrary, on every call while none can be loaded.
const JvmLibrary& ProcessJvmLibrary();

}  // namespace android::jni
