// dossier: the game in a window when there is a display, the headless demo otherwise; scenarios with
// --script (headless, or in the window with --screenshot).
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/demo.h"
#include "app/game.h"
#include "app/options.h"
#include "app/recorder.h"
#include "app/scenario.h"
#include "app/script_file.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#ifdef DOSSIER_WINDOW
#include "app/window_runner.h"
#include "platform/backend/window_loader.h"
#endif

namespace {

// `file` is declared here so that a script opened through it stays open until the scenario has
// finished reading. The exit status is 0 only when the script opened and every part of the run
// succeeded.
int RunScript(app::Game& game, const app::Options& options) {
  std::ifstream file;
  std::istream* in = app::OpenScript(*options.script, file, std::cerr);
  if (in == nullptr) return 1;
  app::Scenario scenario(game.engine(), options.dt, game.hooks(), std::cout);
  return scenario.Run(*in, *options.script, std::cerr) ? 0 : 1;
}

// A variable that is set but empty counts as no display.
bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

// The window, unless asked for none: the picture runs always want one; a plain start only with a display.
bool WantsWindow(const app::Options& options) {
  // The order decides: --headless and --demo win over the rest, then the picture runs. A script
  // alone gets no window even where there is a display; with --screenshot it does.
  if (options.headless || options.demo) return false;
  if (options.screenshot || options.record) return true;
  return !options.script && HaveDisplay();
}

#ifdef DOSSIER_WINDOW
// Returns the exit status, except when it sets `fellBack`: then the 0 means nothing and main goes
// on to the demo. That happens only when the window cannot open and neither a screenshot nor a
// recording was asked for.
int PlayInWindow(app::Options& options, bool& fellBack) {
  backend::WindowOptions window;
  window.vsync = !options.screenshot;
  std::string error;
  auto opened = backend::OpenWindow(window, error);
  if (!opened) {
    if (options.screenshot || options.record) {
      std::cerr << "dossier: " << (options.screenshot ? "--screenshot" : "--record")
                << " needs a window: " << error << std::endl;
      return 1;
    }
    std::cerr << "dossier: " << error << "; playing the headless demo" << std::endl;
    fellBack = true;
    return 0;
  }
  if (!opened->fontError().empty()) std::cerr << "dossier: " << opened->fontError() << std::endl;
  if (!opened->audioError().empty()) std::cerr << "dossier: " << opened->audioError() << std::endl;
  // Ownership moves on to the backend chain and then to the game, but the window object itself
  // stays where it is. This reference keeps its concrete type for RunWindow and is valid as long
  // as the game lives.
  backend::WindowBackend& view = *opened;
  std::unique_ptr<backend::Backend> backend = std::move(opened);
  if (options.record) {
    // Opened before the game is created, so a path that cannot be written ends the run early.
    auto file = std::make_unique<std::ofstream>(*options.record);
    if (!*file) {
      std::cerr << "dossier: cannot write " << options.record->string() << std::endl;
      return 1;
    }
    // The recorder wraps the window's backend and takes its place, so the game is given the
    // recorder.
    backend = std::make_unique<app::RecordingBackend>(std::move(backend), std::move(file));
  }
  if (options.script) engine::Log::SetEchoToStderr(std::getenv("DOSSIER_LOG") != nullptr);
  auto game = app::Game::Create(options, error, std::move(backend));
  if (!game) {
    std::cerr << "dossier: " << error << std::endl;
    return 1;
  }
  return app::RunWindow(*game, view, options, std::cout, std::cerr);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  // A false result with an empty error is no mistake in the arguments: the usage is printed and
  // the status is 0. With an error it is 2.
  if (!app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    if (!error.empty()) std::cerr << "dossier: " << error << "\n";
    std::cerr << app::Usage();
    return error.empty() ? 0 : 2;
  }
  // WantsWindow tests the headless options first, so without this check the picture options would
  // be dropped silently.
  if ((options.headless || options.demo) && (options.screenshot || options.record)) {
    std::cerr << "dossier: --screenshot and --record play in the window; leave out --headless and --demo\n";
    return 2;
  }
  if (WantsWindow(options)) {
#ifdef DOSSIER_WINDOW
    bool fellBack = false;
    const int status = PlayInWindow(options, fellBack);
    // After a fallback control drops out of this block to the demo below.
    if (!fellBack) return status;
#else
    if (options.screenshot || options.record) {
      std::cerr << "dossier: --screenshot and --record need the window build" << std::endl;
      return 1;
    }
    std::cerr << "dossier: this build has no window; playing the headless demo\n";
#endif
  }
  // Reached for --headless, --demo, no display or no window. The script is tested first, so
  // --script together with --demo runs the script.
  if (!options.script) return app::RunDemo(options, std::cout);
  // Scenario output is the driver's; the game's own log lines go to standard error only when asked.
  engine::Log::SetEchoToStderr(std::getenv("DOSSIER_LOG") != nullptr);
  auto game = app::Game::Create(options, error);
  if (!game) {
    std::cerr << "dossier: " << error << std::endl;
    return 1;
  }
  return RunScript(*game, options);
}
