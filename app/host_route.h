// The host's messages (PlayerActivity.SendMessageToGame, sent on the host's own threads) routed into one
// engine's message queue for as long as the route lives. The desktop JVM host and the Android library each
// open one.
#pragma once

#include <memory>

namespace engine {
class Engine;
}

namespace app {

class HostRoute {
 public:
  // Replaces any sink installed before; the engine must outlive the route.
  explicit HostRoute(engine::Engine& engine);
  // Later messages are dropped; once it returns no host thread reaches the engine any more.
  ~HostRoute();
  HostRoute(const HostRoute&) = delete;
  HostRoute& operator=(const HostRoute&) = delete;

 private:
  struct Target;
  std::shared_ptr<Target> target_;  // host threads hold it too, so it outlives the route
};

}  // namespace app
