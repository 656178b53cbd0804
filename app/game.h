// Puts the game together: the engine with its backend, every component type of the game registered, the build
// list read, and the hooks the scenario driver needs.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "app/scenario.h"

namespace backend {
class Backend;
}
namespace engine {
class Engine;
}
namespace physics {
class PhysicsSystem;
}
namespace kit {
class KitHooks;
}
namespace adsdk {
class DesktopSdk;
}

namespace app {

class HostRoute;
class JvmHost;

class Game {
 public:
  // Null, with `error` set, when the build is broken (no build list, no start-up scene).
  // `backend` draws, sounds and reads input; null: the null backend (headless).
  static std::unique_ptr<Game> Create(const Options& options, std::string& error,
                                      std::unique_ptr<backend::Backend> backend = nullptr);
  ~Game();

  engine::Engine& engine() { return *engine_; }
  ScenarioHooks hooks();
  // Opens the start-up scene (index 0); it becomes active with the next frame.
  void OpenStartupScene();

 private:
  Game() = default;
  Options options_;
  std::unique_ptr<kit::KitHooks> kitHooks_;  // the game's side of the kit; outlives the engine's components
  std::unique_ptr<adsdk::DesktopSdk> adSdk_;  // the engine's mediation SDK service; outlives the engine
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<physics::PhysicsSystem> physics_;  // the engine's fixed-step system; destroyed before it
  std::unique_ptr<JvmHost> host_;  // --host jvm; destroyed before the engine it forwards messages to
  // Without --host jvm: the host's messages into the engine all the same, for the Android runtime's VM (on
  // the desktop no VM runs, so none arrive).
  std::unique_ptr<HostRoute> route_;
};

}  // namespace app
