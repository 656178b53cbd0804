// C++ side of the desktop host: static calls into com.dossier.host.DesktopHost.
#include "platform/android/desktop_host.h"

#include <algorithm>
#include <cmath>

#include "platform/android/java_error.h"
#include "platform/android/jni_env.h"

namespace android {
namespace {

constexpr std::string_view kHostClass = "com.dossier.host.DesktopHost";

struct StaticMethod {
  jclass type;
  jmethodID id;
};

// The class is a local reference, so the result is usable only on this thread and inside the
// caller's LocalFrame. A failed look-up leaves a Java exception pending, which ThrowPending turns
// into a JavaError.
StaticMethod FindHostMethod(JNIEnv* env, const char* name, const char* signature) {
  jclass type = jni::FindClass(env, kHostClass);
  jmethodID id = env->GetStaticMethodID(type, name, signature);
  if (!id) {
    jni::ThrowPending(env, std::string("no desktop host method ") + name);
  }
  return {type, id};
}

// Keeps nullopt apart from an empty text: the first arrives as Java null, the second as an empty
// string.
jstring OptionalText(JNIEnv* env, const std::optional<std::string>& text) {
  return text ? jni::ToJava(env, *text) : nullptr;
}

}  // namespace

void ConfigureDesktopHost(const DesktopHostConfig& config) {
  JNIEnv* env = jni::Env();
  // The loop below leaves one local reference per method name until the frame ends, so the
  // capacity grows with the list: three names ask for 35.
  jni::LocalFrame frame(env, static_cast<jint>(32 + config.throwingMethods.size()));
  const StaticMethod configure =
      FindHostMethod(env, "configure",
                     "(Ljava/lang/String;Ljava/lang/String;ZLjava/lang/String;JLjava/lang/String;Z"
                     "[Ljava/lang/String;)V");
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray throwing =
      env->NewObjectArray(static_cast<jsize>(config.throwingMethods.size()), stringClass, nullptr);
  if (!throwing) {
    jni::ThrowPending(env, "configuring the desktop host");
  }
  for (size_t i = 0; i < config.throwingMethods.size(); ++i) {
    env->SetObjectArrayElement(throwing, static_cast<jsize>(i), jni::ToJava(env, config.throwingMethods[i]));
  }
  // Negative delays become 0 and the rest round to the nearest millisecond: 1.5 s gives 1500,
  // 0.0004 s gives 0.
  const auto delayMillis =
      static_cast<jlong>(std::llround(std::max(0.0, config.rewardDelaySeconds) * 1000.0));
  // JNI's variadic calls do not check argument types, so the order and width here must match the
  // signature above: the delay has to be a jlong for J, and the flags stand in the two Z places.
  env->CallStaticVoidMethod(configure.type, configure.id, jni::ToJava(env, config.activityClass),
                            OptionalText(env, config.platformName), config.enableAD ? JNI_TRUE : JNI_FALSE,
                            OptionalText(env, config.rewardAnswer), delayMillis,
                            jni::ToJava(env, config.facadeObject), config.sendAdTag ? JNI_TRUE : JNI_FALSE,
                            throwing);
  jni::CheckPending(env, "configuring the desktop host");
}

std::vector<std::string> TakeHostCalls() {
  JNIEnv* env = jni::Env();
  jni::LocalFrame frame(env);
  const StaticMethod take = FindHostMethod(env, "takeCalls", "()[Ljava/lang/String;");
  auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(take.type, take.id));
  // Checked before the array is touched, since most JNI calls are not allowed while an exception
  // is pending.
  jni::CheckPending(env, "reading the desktop host's calls");
  std::vector<std::string> taken;
  const jsize count = calls ? env->GetArrayLength(calls) : 0;
  for (jsize i = 0; i < count; ++i) {
    auto call = static_cast<jstring>(env->GetObjectArrayElement(calls, i));
    taken.push_back(jni::FromJava(env, call));
    // Freed on each round, so a long list of calls does not fill the local frame.
    env->DeleteLocalRef(call);
  }
  return taken;
}

namespace {

// Both ways of posting share one Java signature and differ only in the host method named.
void CallHostPost(const char* hostMethod, std::string_view object, std::string_view method,
                  std::string_view text) {
  JNIEnv* env = jni::Env();
  jni::LocalFrame frame(env);
  const StaticMethod post =
      FindHostMethod(env, hostMethod, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  env->CallStaticVoidMethod(post.type, post.id, jni::ToJava(env, object), jni::ToJava(env, method),
                            jni::ToJava(env, text));
  jni::CheckPending(env, "posting a host message");
}

}  // namespace

void PostHostMessage(std::string_view object, std::string_view method, std::string_view text) {
  CallHostPost("post", object, method, text);
}

// The calling thread stays inside the Java call until the message is handled, so it must not hold
// a lock that the message sink needs.
void SendHostMessage(std::string_view object, std::string_view method, std::string_view text) {
  CallHostPost("postAndWait", object, method, text);
}

}  // namespace android
