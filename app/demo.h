// The built-in demo: plays the typical road headless and prints what happens, for machines without a display.
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace app {

class Game;
int RunDemo(Game& game, const Options& options, std::ostream& out);

}  // namespace app
