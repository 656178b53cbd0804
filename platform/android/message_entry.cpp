// The native side of PlayerActivity.SendMessageToGame: converts the texts and forwards them to the game's
// sink. No C++ exception may cross back into Java, so everything is caught here.
#include "platform/android/message_entry.h"

#include <memory>
#include <mutex>

#include "platform/android/jni_env.h"
#include "platform/engine/log.h"

namespace android {
namespace {

struct SinkSlot {
  std::mutex mutex;
  std::shared_ptr<const MessageSink> sink;
};

// Never destroyed: a host thread may deliver while the process exits.
SinkSlot& Slot() {
  static SinkSlot* slot = new SinkSlot;
  return *slot;
}

void JNICALL SendMessageToGame(JNIEnv* env, jclass /*player*/, jstring object, jstring method, jstring text) {
  std::string objectName;
  std::string methodName;
  try {
    objectName = jni::FromJava(env, object);
    methodName = jni::FromJava(env, method);
    std::string argument = jni::FromJava(env, text);
    std::shared_ptr<const MessageSink> sink;
    {
      std::lock_guard lock(Slot().mutex);
      sink = Slot().sink;
    }
    if (!sink || !*sink) {
      engine::Log::Warning("host message " + objectName + "." + methodName + " dropped: no message sink");
      return;
    }
    (*sink)(objectName, methodName, std::move(argument));
  } catch (const std::exception& e) {
    engine::Log::Error("host message " + objectName + "." + methodName + " lost: " + e.what());
  } catch (...) {
    engine::Log::Error("host message " + objectName + "." + methodName + " lost");
  }
}

}  // namespace

void SetMessageSink(MessageSink sink) {
  auto shared = std::make_shared<const MessageSink>(std::move(sink));
  std::lock_guard lock(Slot().mutex);
  Slot().sink = std::move(shared);
}

namespace jni {

void RegisterMessageEntry(JNIEnv* env, jclass playerClass) {
  JNINativeMethod entry{const_cast<char*>("SendMessageToGame"),
                        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                        reinterpret_cast<void*>(&SendMessageToGame)};
  if (env->RegisterNatives(playerClass, &entry, 1) != JNI_OK) {
    ThrowPending(env, "binding PlayerActivity.SendMessageToGame");
  }
}

}  // namespace jni
}  // namespace android
