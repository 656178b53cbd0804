// The bridge's process-wide state (the VM, the game's class loader), thread attachment, exception checks, and
// the JNI_OnLoad through which Android hands over its VM.
#include "platform/android/jni_env.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/android/java_error.h"
#include "platform/android/player_activity.h"
#include "platform/android/text_utf16.h"
#include "platform/engine/log.h"

namespace android::jni {
namespace {

// Filled once, under the mutex, and then read without a lock: whoever sees vm set also sees the
// final loader and loadClass.
struct Bridge {
  std::mutex installing;
  std::atomic<JavaVM*> vm{nullptr};
  // Written before vm is published, read only after it is seen.
  jobject loader = nullptr;
  jmethodID loadClass = nullptr;
};

// Never destroyed: host threads may still call in while the process exits.
Bridge& State() {
  static Bridge* bridge = new Bridge;
  return *bridge;
}

// Made only for threads that EnvOf attached itself, so threads owned by Java are not detached
// here. A native thread must detach before it ends, which the thread_local destructor takes care
// of.
struct AttachedThread {
  JavaVM* vm = nullptr;
  ~AttachedThread() {
    if (vm) {
      vm->DetachCurrentThread();
    }
  }
};

// JNI's FindClass wants "com/a/B" while ClassLoader.loadClass wants "com.a.B"; these two helpers
// convert between the forms.
std::string Slashed(std::string_view name) {
  std::string s(name);
  std::replace(s.begin(), s.end(), '.', '/');
  return s;
}

std::string Dotted(std::string_view name) {
  std::string s(name);
  std::replace(s.begin(), s.end(), '/', '.');
  return s;
}

// The exception's own text (toString); never leaves an exception pending.
std::string Describe(JNIEnv* env, jthrowable error) {
  // The exception must already be cleared, as ThrowPending does, because the calls below are not
  // allowed while one is pending.
  LocalFrame frame(env);
  jclass type = env->GetObjectClass(error);
  jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
  if (!toString) {
    env->ExceptionClear();
    return "a Java exception";
  }
  auto text = static_cast<jstring>(env->CallObjectMethod(error, toString));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "a Java exception";
  }
  return FromJava(env, text);
}

// Remembers the class loader of the player class. On a natively attached thread Android's
// FindClass searches only the system loader and misses the game's classes, so later look-ups go
// through this one.
void PrepareBridge(JNIEnv* env, Bridge& bridge) {
  LocalFrame frame(env);
  const std::string player = Slashed(kPlayerActivityClass);
  jclass playerClass = env->FindClass(player.c_str());
  if (!playerClass) {
    ThrowPending(env, "player activity class " + std::string(kPlayerActivityClass) + " not found");
  }
  jclass classClass = env->FindClass("java/lang/Class");
  jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = env->CallObjectMethod(playerClass, getClassLoader);
  CheckPending(env, "reading the player class's class loader");
  jclass loaderClass = env->FindClass("java/lang/ClassLoader");
  // Set and checked before the loader is stored, so a non-null loader implies a usable loadClass.
  bridge.loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  CheckPending(env, "looking up ClassLoader.loadClass");
  // Java returns null for classes of the bootstrap loader; the loader then stays unset and
  // FindClass falls back to JNI's own look-up.
  if (loader) {
    bridge.loader = env->NewGlobalRef(loader);
  }
  RegisterMessageEntry(env, playerClass);
}

}  // namespace

bool HasVm() { return State().vm.load(std::memory_order_acquire) != nullptr; }

JNIEnv* Env() {
  JavaVM* vm = State().vm.load(std::memory_order_acquire);
  if (!vm) {
    throw JavaError("no JVM in this process");
  }
  return EnvOf(vm);
}

JNIEnv* EnvOf(JavaVM* vm) {
  JNIEnv* env = nullptr;
  // Succeeds for Java's threads and for those attached earlier, so a native thread goes through
  // the attachment below once.
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kVersion);
  if (state == JNI_OK) {
    return env;
  }
  if (state != JNI_EDETACHED) {
    throw JavaError("the JVM refused this thread (GetEnv " + std::to_string(state) + ")");
  }
  JavaVMAttachArgs args{kVersion, const_cast<char*>("dossier-native"), nullptr};
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    throw JavaError("could not attach this thread to the JVM");
  }
  // Constructed when a thread first gets here; its destructor runs at that thread's exit.
  thread_local AttachedThread attached;
  attached.vm = vm;
  return env;
}

void InstallVm(JavaVM* vm, JNIEnv* env) {
  Bridge& bridge = State();
  std::lock_guard lock(bridge.installing);
  // The first VM wins. As it is published even when preparation fails, a second call does not
  // retry.
  if (bridge.vm.load()) {
    return;
  }
  // Publish the VM on every path: a bridge without the player class still reaches other classes.
  struct Publish {
    Bridge& bridge;
    JavaVM* vm;
    // Declared after the lock and therefore run before it is released, also when PrepareBridge
    // throws. The release store makes the loader fields visible to threads that load vm with
    // acquire.
    ~Publish() { bridge.vm.store(vm, std::memory_order_release); }
  } publish{bridge, vm};
  // Must use the env passed in: Env() still throws at this point, since vm is not yet published.
  PrepareBridge(env, bridge);
}

void CheckPending(JNIEnv* env, std::string_view what) {
  if (env->ExceptionCheck()) {
    ThrowPending(env, what);
  }
}

// Throws on every path. Without a pending exception the message is `what` alone; otherwise it is
// `what`, a colon and the exception's toString text.
void ThrowPending(JNIEnv* env, std::string_view what) {
  jthrowable error = env->ExceptionOccurred();
  if (!error) {
    throw JavaError(std::string(what));
  }
  // Cleared before Describe, which has to call into Java to get the text.
  env->ExceptionClear();
  std::string message = std::string(what) + ": " + Describe(env, error);
  env->DeleteLocalRef(error);
  throw JavaError(message);
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
  // When this throws, the destructor does not run, so no frame is popped that was never pushed.
  if (env_->PushLocalFrame(capacity) != 0) {
    env_->ExceptionClear();
    throw JavaError("the JVM is out of local references");
  }
}

// Frees every local reference made since the push; what must survive has to be copied or made
// global first.
LocalFrame::~LocalFrame() { env_->PopLocalFrame(nullptr); }

// The returned class is a local reference in the caller's frame. Either form of name is accepted,
// and a miss throws rather than returning null.
jclass FindClass(JNIEnv* env, std::string_view name) {
  const Bridge& bridge = State();
  if (bridge.loader) {
    jstring dotted = ToJava(env, Dotted(name));
    auto found = static_cast<jclass>(env->CallObjectMethod(bridge.loader, bridge.loadClass, dotted));
    env->DeleteLocalRef(dotted);
    if (env->ExceptionCheck() || !found) {
      ThrowPending(env, "class " + Dotted(name) + " not found");
    }
    return found;
  }
  jclass found = env->FindClass(Slashed(name).c_str());
  if (!found) {
    ThrowPending(env, "class " + Dotted(name) + " not found");
  }
  return found;
}

std::string ClassNameOf(JNIEnv* env, jobject obj) {
  LocalFrame frame(env);
  jclass type = env->GetObjectClass(obj);
  jclass classClass = env->GetObjectClass(type);
  jmethodID getName = env->GetMethodID(classClass, "getName", "()Ljava/lang/String;");
  auto name = static_cast<jstring>(env->CallObjectMethod(type, getName));
  CheckPending(env, "reading a class name");
  return FromJava(env, name);
}

std::string ReadStaticString(JNIEnv* env, jclass type, std::string_view field, std::string_view owner) {
  LocalFrame frame(env);
  const std::string name(field);
  // The descriptor must match the declared type: a field declared as Object is not found even if
  // it holds a String.
  jfieldID id = env->GetStaticFieldID(type, name.c_str(), "Ljava/lang/String;");
  if (!id) {
    ThrowPending(env, "no static String field " + name + " in " + std::string(owner));
  }
  auto value = static_cast<jstring>(env->GetStaticObjectField(type, id));
  CheckPending(env, "reading " + name);
  // Tested here because FromJava would turn null into an empty text and hide the difference.
  if (!value) {
    throw JavaError("static field " + name + " of " + std::string(owner) + " holds null");
  }
  return FromJava(env, value);
}

void DeleteGlobalRef(jobject ref) noexcept {
  if (!ref) {
    return;
  }
  try {
    // Env() may attach the current thread just for this, so proxies can be destroyed on any
    // thread.
    Env()->DeleteGlobalRef(ref);
  } catch (const JavaError&) {
    // A thread that cannot attach any more (the JVM is going down): the reference dies with the JVM.
  }
}

jstring ToJava(JNIEnv* env, std::string_view utf8) {
  // Goes through UTF-16 because NewStringUTF expects Java's modified UTF-8, which encodes NUL and
  // characters above U+FFFF differently. Such a character takes four bytes in UTF-8 and two jchar
  // units here.
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  jstring text =
      env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
  if (!text) {
    ThrowPending(env, "could not make a Java string");
  }
  return text;
}

std::string FromJava(JNIEnv* env, jstring text) {
  if (!text) {
    return {};
  }
  // The length counts UTF-16 units, so one letter and one emoji beyond U+FFFF make 3.
  // GetStringRegion copies into our buffer, leaving nothing to release.
  std::u16string utf16(static_cast<size_t>(env->GetStringLength(text)), u'\0');
  env->GetStringRegion(text, 0, static_cast<jsize>(utf16.size()), reinterpret_cast<jchar*>(utf16.data()));
  CheckPending(env, "reading a Java string");
  return Utf16ToUtf8(utf16);
}

}  // namespace android::jni

// On Android the runtime hands over its VM when it loads the game's library; on the desktop nothing calls
// this.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  JNIEnv* env = nullptr;
  // Returning JNI_ERR makes the runtime refuse to load the library.
  if (vm->GetEnv(reinterpret_cast<void**>(&env), android::jni::kVersion) != JNI_OK) {
    return JNI_ERR;
  }
  // A C++ exception must not escape through this C entry into the runtime, so it ends here as a
  // log entry.
  try {
    android::jni::InstallVm(vm, env);
  } catch (const std::exception& e) {
    // The game still runs, without host messages.
    engine::Log::Error(std::string("Java bridge: ") + e.what());
  }
  return android::jni::kVersion;
}
