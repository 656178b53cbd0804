// The game in a window: the frame loop on the wall clock (on the fixed clock while recording), the mouse
// held by a mission while the player plays and let go by Esc or a lost focus, and the screenshot runs.
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace backend {
class WindowBackend;
}

namespace app {

class Game;

// Until the game quits; with --screenshot, `frames` frames (after the script when there is one), the
// picture, then exit. The exit status: 0, or 1 when the script or the picture failed.
int RunWindow(Game& game, backend::WindowBackend& window, const Options& options, std::ostream& out,
              std::ostream& err);

}  // namespace app
