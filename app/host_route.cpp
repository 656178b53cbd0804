// Host messages into the engine's queue. The sink may run on several host threads at once; the engine's
// SendMessage is thread-safe, and the mutex keeps a message from reaching an engine the route has let go.
#include "app/host_route.h"

#include <mutex>
#include <string>

#include "platform/android/message_entry.h"
#include "platform/engine/engine.h"

namespace app {

struct HostRoute::Target {
  std::mutex mutex;
  engine::Engine* engine = nullptr;
};

HostRoute::HostRoute(engine::Engine& engine) : target_(std::make_shared<Target>()) {
  target_->engine = &engine;
  android::SetMessageSink([target = target_](std::string object, std::string method, std::string text) {
    std::lock_guard lock(target->mutex);
    if (target->engine != nullptr) target->engine->SendMessage(object, method, text);
  });
}

HostRoute::~HostRoute() {
  android::SetMessageSink({});
  std::lock_guard lock(target_->mutex);
  target_->engine = nullptr;
}

}  // namespace app
