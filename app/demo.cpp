#include "app/demo.h"

#include <ostream>

#include "app/game.h"
#include "platform/engine/engine.h"

namespace app {

int RunDemo(Game& game, const Options& options, std::ostream& out) {
  auto& engine = game.engine();
  game.OpenStartupScene();
  std::string scene;
  // Ten seconds of game: long enough for the start-up scene to hand over to the menu.
  for (int frame = 0; frame < static_cast<int>(10.0 / options.dt); ++frame) {
    engine.Frame(options.dt);
    if (engine.scenes().GetActiveScene().name != scene) {
      scene = engine.scenes().GetActiveScene().name;
      out << "t=" << engine.time().unscaledTime() << "s scene " << scene << "\n";
    }
  }
  out << "demo finished in scene " << engine.scenes().GetActiveScene().name << "\n";
  return 0;
}

}  // namespace app
