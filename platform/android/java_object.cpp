// Object proxies: void instance methods with no argument or one String, a boolean field, and static String
// fields of the object's class. Each operation releases its local references before it returns.
#include "platform/android/java_object.h"

#include <utility>

#include "platform/android/jni_env.h"

namespace android {
namespace {

// Guards against a proxy that was released or moved from, before JNI sees the null.
jobject Handle(void* ref, const std::string& className) {
  if (!ref) {
    throw JavaError("object proxy of " + className + " already released");
  }
  return static_cast<jobject>(ref);
}

}  // namespace

JavaObject::JavaObject(JavaObject&& other) noexcept
    : ref_(std::exchange(other.ref_, nullptr)), className_(std::move(other.className_)) {}

// Drops the reference held so far before taking over the other's, so neither leaks nor is freed
// twice.
JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
  if (this != &other) {
    Release();
    ref_ = std::exchange(other.ref_, nullptr);
    className_ = std::move(other.className_);
  }
  return *this;
}

void JavaObject::Release() noexcept {
  jni::DeleteGlobalRef(static_cast<jobject>(std::exchange(ref_, nullptr)));
}

void JavaObject::Call(std::string_view method) const { Invoke(method, nullptr); }

// The pointer tells "no argument" from an empty text: an empty text still selects the String
// overload.
void JavaObject::Call(std::string_view method, std::string_view text) const { Invoke(method, &text); }

void JavaObject::Invoke(std::string_view method, const std::string_view* text) const {
  JNIEnv* env = jni::Env();
  jni::LocalFrame frame(env);
  jobject self = Handle(ref_, className_);
  // Looked up on the object's run-time class, so methods added by a subclass of the field's
  // declared type are found too.
  jclass type = env->GetObjectClass(self);
  const std::string name(method);
  // The return type is part of the signature: a method of this name that returns a value counts as
  // missing.
  const char* signature = text ? "(Ljava/lang/String;)V" : "()V";
  jmethodID id = env->GetMethodID(type, name.c_str(), signature);
  if (!id) {
    jni::ThrowPending(env, "no method void " + name + (text ? "(String)" : "()") + " on " + className_);
  }
  if (text) {
    // The string is made before the method starts, so if that fails the Java method has not run.
    env->CallVoidMethod(self, id, jni::ToJava(env, *text));
  } else {
    env->CallVoidMethod(self, id);
  }
  // An exception thrown by the Java method stays pending after the call returns; left there, it
  // would upset the thread's next JNI call.
  jni::CheckPending(env, className_ + "." + name + " threw");
}

bool JavaObject::GetBool(std::string_view field) const {
  JNIEnv* env = jni::Env();
  jni::LocalFrame frame(env);
  jobject self = Handle(ref_, className_);
  const std::string name(field);
  // "Z" matches a primitive boolean only; a field declared as the boxed Boolean is reported as
  // missing.
  jfieldID id = env->GetFieldID(env->GetObjectClass(self), name.c_str(), "Z");
  if (!id) {
    jni::ThrowPending(env, "no boolean field " + name + " on " + className_);
  }
  const jboolean value = env->GetBooleanField(self, id);
  jni::CheckPending(env, "reading " + name);
  return value == JNI_TRUE;
}

std::string JavaObject::GetStaticString(std::string_view field) const {
  JNIEnv* env = jni::Env();
  jni::LocalFrame frame(env);
  jobject self = Handle(ref_, className_);
  // The class name passed last serves only the error texts.
  return jni::ReadStaticString(env, env->GetObjectClass(self), field, className_);
}

}  // namespace android
