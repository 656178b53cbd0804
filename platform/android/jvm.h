// The desktop build's JVM: started once per process with our host jar on its class path. On Android the
// runtime's VM arrives through JNI_OnLoad instead and StartJvm is never called.
#pragma once

#include <string>
#include <vector>

namespace android {

struct JvmOptions {
  std::vector<std::string> classPath{};  // jars or folders after the host jar, which always comes first
  std::vector<std::string> options{};    // further JVM options: "-Dname=value", "-Xcheck:jni", ...
};

// Starts the JVM (or adopts one already created in this process), binds the message entry and caches the
// game's class loader. Returns true when this call started it; once one runs, later calls change nothing and
// return false. The JVM's library is loaded by the first call (jvm_library.h). Throws JavaError when no JVM
// library is found, no JVM can be created or the host jar lacks the player class.
bool StartJvm(const JvmOptions& options = {});
// Whether the bridge has a JVM (started here, or handed over by Android).
bool HasJvm();
// The host jar built with the game.
std::string HostJarPath();

}  // namespace android
