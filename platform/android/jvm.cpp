// Creating the desktop JVM. One per process, ever: a second create fails, and so does a create after destroy,
// so the JVM is never destroyed and later starts return the running one.
#include "platform/android/jvm.h"

#include <mutex>

#include "platform/android/java_error.h"
#include "platform/android/jni_env.h"
#include "platform/android/jvm_library.h"

namespace android {

bool StartJvm(const JvmOptions& options) {
  static std::mutex starting;
  std::lock_guard lock(starting);
  if (jni::HasVm()) {
    return false;
  }

  const jni::JvmLibrary& library = jni::ProcessJvmLibrary();
  JavaVM* vm = nullptr;
  jsize created = 0;
  if (library.getCreatedJavaVMs(&vm, 1, &created) == JNI_OK && created > 0) {
    jni::InstallVm(vm, jni::EnvOf(vm));
    return false;
  }

  std::string classPath = "-Djava.class.path=" + HostJarPath();
  for (const std::string& entry : options.classPath) {
    classPath += ":" + entry;
  }
  std::vector<std::string> texts{classPath};
  texts.insert(texts.end(), options.options.begin(), options.options.end());
  std::vector<JavaVMOption> jvmOptions;
  jvmOptions.reserve(texts.size());
  for (std::string& text : texts) {
    jvmOptions.push_back({text.data(), nullptr});
  }

  JavaVMInitArgs args{};
  args.version = jni::kVersion;
  args.nOptions = static_cast<jint>(jvmOptions.size());
  args.options = jvmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
  const jint result = library.createJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (result != JNI_OK) {
    throw JavaError("could not start the JVM (JNI_CreateJavaVM " + std::to_string(result) + ")");
  }
  jni::InstallVm(vm, env);
  return true;
}

bool HasJvm() { return jni::HasVm(); }

std::string HostJarPath() { return DOSSIER_HOST_JAR; }

}  // namespace android
