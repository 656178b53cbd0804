// Private to platform/android and its tests (it exposes JNI types): the process's JavaVM, the calling
// thread's JNIEnv, pending Java exceptions turned into JavaError, local frames, class look-up and text
// conversion.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace android::jni {

inline constexpr jint kVersion = JNI_VERSION_1_8;

// The calling thread's environment. A thread the JVM does not know yet is attached, and detached again when
// it ends. Throws JavaError when the process has no JVM.
JNIEnv* Env();
// The same for a VM the bridge does not hold yet.
JNIEnv* EnvOf(JavaVM* vm);
bool HasVm();

// Hands the bridge its VM (once; later calls change nothing), then caches the player class's class loader and
// registers the message entry. The VM is kept even when that preparation throws.
void InstallVm(JavaVM* vm, JNIEnv* env);

// Binds the player class's native message entry (message_entry.cpp).
void RegisterMessageEntry(JNIEnv* env, jclass playerClass);

// If a Java exception is pending: clears it and throws JavaError("what: <exception>").
void CheckPending(JNIEnv* env, std::string_view what);
// For a call that failed: clears the pending exception, if any, and throws JavaError with it.
[[noreturn]] void ThrowPending(JNIEnv* env, std::string_view what);

// Every local reference made inside its scope is released when it ends.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env, jint capacity = 16);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* env_;
};

// A class by its binary name ("a.b.C", slashes accepted), through the game's class loader, so that native
// threads see the app's classes too. Returns a local reference; throws JavaError.
jclass FindClass(JNIEnv* env, std::string_view name);
// The binary name of obj's class, for messages.
std::string ClassNameOf(JNIEnv* env, jobject obj);

// A static String field of `type`; a null value is an error. `owner` names the class in messages.
std::string ReadStaticString(JNIEnv* env, jclass type, std::string_view field, std::string_view owner);
// From any thread; does nothing without a VM, never throws.
void DeleteGlobalRef(jobject ref) noexcept;

// Returns a local reference; throws JavaError.
jstring ToJava(JNIEnv* env, std::string_view utf8);
// A null string reads as "".
std::string FromJava(JNIEnv* env, jstring text);

}  // namespace android::jni
