// dossier: the game in a window when there is a display, the headless demo otherwise; scenarios with
// --script.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/demo.h"
#include "app/game.h"
#include "app/options.h"
#include "app/scenario.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

int RunScript(app::Game& game, const app::Options& options) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (*options.script != "-") {
    file.open(*options.script);
    if (!file) {
      std::cerr << *options.script << ": cannot open the script" << std::endl;
      return 1;
    }
    in = &file;
  }
  app::Scenario scenario(game.engine(), options.dt, game.hooks(), std::cout);
  return scenario.Run(*in, *options.script, std::cerr) ? 0 : 1;
}

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    if (!error.empty()) std::cerr << "dossier: " << error << "\n";
    std::cerr << app::Usage();
    return error.empty() ? 0 : 2;
  }
  // Scenario output is the driver's; the game's own log lines go to standard error only when asked.
  if (options.script) engine::Log::SetEchoToStderr(std::getenv("DOSSIER_LOG") != nullptr);
  auto game = app::Game::Create(options, error);
  if (!game) {
    std::cerr << "dossier: " << error << std::endl;
    return 1;
  }
  if (options.script) return RunScript(*game, options);
  if (options.demo || options.headless || !HaveDisplay()) return app::RunDemo(*game, options, std::cout);
  std::cerr << "dossier: the window build is not available yet; playing the headless demo\n";
  return app::RunDemo(*game, options, std::cout);
}
