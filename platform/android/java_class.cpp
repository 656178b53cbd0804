// Class proxies: look-up through the game's class loader, static fields read by name. An object field's type
// is found by reflection, so the caller names only the field (the player class's field type differs per
// platform).
#include "platform/android/java_class.h"

#include <algorithm>
#include <utility>

#include "platform/android/jni_env.h"

namespace android {
namespace {

// The reference is null after Release or after a move; throwing here keeps a null class from
// reaching JNI.
jclass Handle(void* ref, const std::string& name) {
  if (!ref) {
    throw JavaError("class proxy " + name + " already released");
  }
  return static_cast<jclass>(ref);
}

// "Lcom/a/B;" or "[I" for the public field's declared type; primitive types are an error.
std::string ObjectFieldSignature(JNIEnv* env, jclass type, const std::string& field,
                                 const std::string& owner) {
  jni::LocalFrame frame(env);
  // The class of a class object is java.lang.Class, so the methods looked up on it serve both
  // `type` and the field's declared type.
  jclass classClass = env->GetObjectClass(type);
  jmethodID getField =
      env->GetMethodID(classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  jstring name = jni::ToJava(env, field);
  // Class.getField sees public fields only, inherited ones included, and throws when there is
  // none.
  jobject reflected = env->CallObjectMethod(type, getField, name);
  if (env->ExceptionCheck() || !reflected) {
    jni::ThrowPending(env, "no public field " + field + " in " + owner);
  }
  jclass fieldClass = env->GetObjectClass(reflected);
  jmethodID getType = env->GetMethodID(fieldClass, "getType", "()Ljava/lang/Class;");
  jobject declared = env->CallObjectMethod(reflected, getType);
  jni::CheckPending(env, "reading the type of " + field);
  jmethodID isPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
  const bool primitive = env->CallBooleanMethod(declared, isPrimitive) == JNI_TRUE;
  jni::CheckPending(env, "reading the type of " + field);
  // A primitive's name, such as "int", would otherwise be wrapped as "Lint;", a class that does
  // not exist.
  if (primitive) {
    throw JavaError("field " + field + " of " + owner + " holds no object");
  }
  jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
  auto typeName = static_cast<jstring>(env->CallObjectMethod(declared, getName));
  jni::CheckPending(env, "reading the type of " + field);
  std::string signature = jni::FromJava(env, typeName);
  // getName gives "com.a.B", which becomes "Lcom/a/B;". An array's name, such as
  // "[Ljava.lang.String;", already has its prefix and semicolon and needs only the slashes.
  std::replace(signature.begin(), signature.end(), '.', '/');
  return signature.starts_with('[') ? signature : "L" + signature + ";";
}

}  // namespace

JavaClass::JavaClass(std::string_view className) : name_(className) {
  // Stored with dots whichever form was passed, so Name() and the error texts read alike.
  std::replace(name_.begin(), name_.end(), '/', '.');
  JNIEnv* env = jni::Env();
  jni::LocalFrame frame(env);
  jclass found = jni::FindClass(env, name_);
  // The found class is a local reference that dies with the frame; the global one keeps the proxy
  // usable across calls and threads.
  ref_ = env->NewGlobalRef(found);
  if (!ref_) {
    jni::ThrowPending(env, "no global reference left for " + name_);
  }
}

// The source is left with a null reference, so its destructor frees nothing and the reference has
// one owner.
JavaClass::JavaClass(JavaClass&& other) noexcept
    : ref_(std::exchange(other.ref_, nullptr)), name_(std::move(other.name_)) {}

JavaClass& JavaClass::operator=(JavaClass&& other) noexcept {
  // Without this test, a self-move would release the very reference it is meant to keep.
  if (this != &other) {
    Release();
    ref_ = std::exchange(other.ref_, nullptr);
    name_ = std::move(other.name_);
  }
  return *this;
}

void JavaClass::Release() noexcept {
  // The member is nulled as it is read, so a second call passes null, which DeleteGlobalRef
  // ignores.
  jni::DeleteGlobalRef(static_cast<jobject>(std::exchange(ref_, nullptr)));
}

JavaObject JavaClass::GetStaticObject(std::string_view field) const {
  JNIEnv* env = jni::Env();
  jni::LocalFrame frame(env);
  jclass type = Handle(ref_, name_);
  const std::string name(field);
  // JNI finds a field only by its exact declared type, hence the reflection first; the value's own
  // class may be a subclass of that type.
  const std::string signature = ObjectFieldSignature(env, type, name, name_);
  jfieldID id = env->GetStaticFieldID(type, name.c_str(), signature.c_str());
  if (!id) {
    jni::ThrowPending(env, "no static field " + name + " in " + name_);
  }
  jobject value = env->GetStaticObjectField(type, id);
  jni::CheckPending(env, "reading " + name);
  if (!value) {
    throw JavaError("static field " + name + " of " + name_ + " holds null");
  }
  // Read before the global reference is made, so that a failure here leaks nothing.
  std::string className = jni::ClassNameOf(env, value);
  jobject global = env->NewGlobalRef(value);
  if (!global) {
    jni::ThrowPending(env, "no global reference left for " + name);
  }
  // Hands the global reference over to the proxy, which releases it.
  return JavaObject(global, std::move(className));
}

std::string JavaClass::GetStaticString(std::string_view field) const {
  JNIEnv* env = jni::Env();
  return jni::ReadStaticString(env, Handle(ref_, name_), field, name_);
}

}  // namespace android
