// The game as dossier runs a scenario, with fixture scenes of ours joining the build list, for parts of the
// game that no shipped scene holds yet:
//   fixture_runner [--fixture NAME FILE ...] [dossier options] --script FILE   (options in any order)
// A script reaches a fixture with `load-scene NAME`.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "app/scenario.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::pair<std::string, std::string>> fixtures;
  for (size_t i = 0; i < args.size();) {
    if (args[i] != "--fixture" || i + 2 >= args.size()) {
      ++i;
      continue;
    }
    fixtures.emplace_back(args[i + 1], args[i + 2]);
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 3);
  }
  app::Options options;
  std::string error;
  if (!app::ParseOptions(args, options, error) || !options.script) {
    std::cerr << "fixture_runner: " << (error.empty() ? "a --script FILE is needed" : error) << "\n";
    return 2;
  }
  engine::Log::SetEchoToStderr(false);
  auto game = app::Game::Create(options, error);
  if (!game) {
    std::cerr << "fixture_runner: " << error << "\n";
    return 1;
  }
  for (const auto& [name, file] : fixtures) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::cerr << "fixture_runner: cannot read " << file << "\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    game->engine().scenes().AddSceneText(name, text.str());
  }
  std::ifstream script(*options.script);
  if (!script) {
    std::cerr << *options.script << ": cannot open the script\n";
    return 1;
  }
  app::Scenario scenario(game->engine(), options.dt, game->hooks(), std::cout);
  return scenario.Run(script, *options.script, std::cerr) ? 0 : 1;
}
