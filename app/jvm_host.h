// The desktop game's publisher host (--host jvm): our host activity in this process's JVM, configured from
// the command line, with its messages forwarded into the engine's message facility. Without it the game runs
// as "no host" and every bridge call fails silently.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/host_route.h"
#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

class JvmHost {
 public:
  // Starts the JVM and installs a host activity reporting `options.platform` (VIVO when unset); with
  // `options.adTag` the host sends SetAdTagToTrue once the start-up scene's facade exists. Call before the
  // start-up scene opens, so the facade reads the platform. Null, with `error`, when no JVM can start.
  static std::unique_ptr<JvmHost> Start(engine::Engine& engine, const Options& options, std::string& error);
  // Cancels what the host still meant to send and stops forwarding into the engine, which must outlive this.
  ~JvmHost();
  JvmHost(const JvmHost&) = delete;
  JvmHost& operator=(const JvmHost&) = delete;

  // The calls the host activity received since the last take, oldest first ("METHOD" or "METHOD TEXT").
  std::vector<std::string> TakeCalls();
  // A message into the game as the host sends one: from its thread, through the player class's native entry,
  // after the messages already due. Returns once the engine has it queued; throws JavaError.
  void Send(const std::string& object, const std::string& method, const std::string& text);

 private:
  explicit JvmHost(engine::Engine& engine);

  engine::Engine& engine_;
  HostRoute route_;  // closed after the desktop host is reset, so its last messages go nowhere
  int sceneListener_ = 0;
};

}  // namespace app
