// The built-in demo: plays the typical road headless and prints one line per step, for machines without a
// display. The road is a table of steps, each a few scenario commands and the lines that must then print.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/scenario.h"

namespace engine {
class Engine;
}

namespace app {

// What the player holds: the live gold and the record as stored, read through the scenario driver.
struct DemoSnapshot {
  long gold = 0;       // -1 when no save manager runs
  std::string stored;  // "gold 500, missions 1, weapons 3, weapon 1, mission 0" or "nothing stored"
  long storedGold = -1;
};

struct DemoStep {
  std::string name;
  std::vector<std::string> commands;
  // Each `print ...` command and the line it must print.
  std::vector<std::pair<std::string, std::string>> expect;
  // Empty when the step's effect on gold and save is right, else what is wrong.
  std::function<std::string(const DemoSnapshot& before, const DemoSnapshot& after)> check;
};

// Play, the plus bonus, weapon 1, mission 0, the tutorial, every NPC, the document, the win, the multiplier,
// Home.
const std::vector<DemoStep>& TypicalRoad();

// Runs the steps in order against a game whose start-up scene opens with the first frame; 0 when every step
// that ran did what it should, 1 otherwise. A failed step stops the road.
int RunDemoSteps(engine::Engine& engine, ScenarioHooks hooks, double dt, const std::vector<DemoStep>& steps,
                 std::ostream& out);

// The typical road on a game of its own: over --data-dir when given, else over a fresh data folder that is
// removed afterwards, so a demo never touches the player's own store.
int RunDemo(const Options& options, std::ostream& out);

}  // namespace app
