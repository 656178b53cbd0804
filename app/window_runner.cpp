// The frame loop of the window, the mouse hold of a mission, and the scripted picture runs.
#include "app/window_runner.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/game.h"
#include "app/menu_back.h"
#include "app/mission_pause.h"
#include "app/scenario.h"
#include "app/script_file.h"
#include "platform/backend/window_backend.h"
#include "platform/engine/engine.h"

namespace app {
namespace {

// The mouse belongs to the mission while a player is in control; Esc and a lost focus give it back and pause
// the mission.
class MouseHold {
 public:
  // Called before each frame, with what the last frame's input said; true when it paused the mission.
  bool Update(engine::Engine& engine, backend::WindowBackend& window) {
    const engine::Input& input = engine.input();
    const bool escaped = input.GetKeyDown(engine::KeyCode::Escape) || input.focusLost();
    if (escaped || !window.hasFocus()) released_ = true;
    const bool paused = PauseAfterLeaving(engine);
    // A click back in the window takes the mouse again.
    if (input.pointerPressed() && window.hasFocus()) released_ = false;
    window.SetMouseCaptured(PlayerInControl(engine) && !released_);
    return paused;
  }

 private:
  bool released_ = false;
};

void Pace(std::chrono::steady_clock::time_point frameStart, double seconds) {
  const auto until = frameStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(seconds));
  if (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
}

bool RunScript(Game& game, const Options& options, std::ostream& out, std::ostream& err) {
  std::ifstream file;
  std::istream* in = OpenScript(*options.script, file, err);
  if (in == nullptr) return false;
  Scenario scenario(game.engine(), options.dt, game.hooks(), out);
  if (!scenario.Run(*in, *options.script, err)) return false;
  scenario.Execute("frames 0");  // opens the start-up scene when the script ran no frame
  return true;
}

}  // namespace

int RunWindow(Game& game, backend::WindowBackend& window, const Options& options, std::ostream& out,
              std::ostream& err) {
  engine::Engine& engine = game.engine();
  if (options.script) {
    if (!RunScript(game, options, out, err)) return 1;
  } else {
    game.OpenStartupScene();
  }
  const bool fixedClock = options.record.has_value() || options.screenshot.has_value();
  // Where vsync does not hold frames back (Xvfb, some drivers): at most 240 frames a second in play, and a
  // recording at its fixed clock's pace, so it plays at the speed it will replay. Pictures are taken at once.
  const double pace = options.screenshot ? 0 : options.record ? options.dt : 1.0 / 240;
  MouseHold mouse;
  auto last = std::chrono::steady_clock::now();
  for (int frame = 1; !engine.application().quitRequested(); ++frame) {
    const auto now = std::chrono::steady_clock::now();
    // A stall (a drag of the window, a breakpoint) is not played back as one long step.
    const double dt =
        fixedClock ? options.dt : std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
    last = now;
    const bool paused = mouse.Update(engine, window);
    // A script's last frame had its Esc answered by the scenario already, and the Esc that paused a mission
    // does not also resume it.
    if (!paused && (frame > 1 || !options.script)) GoBackAfterEscape(engine);
    if (options.screenshot && frame == std::max(1, options.frames))
      window.CaptureNextFrame(options.screenshot->string());
    engine.Frame(dt);
    Pace(now, pace);
    if (options.screenshot && frame >= std::max(1, options.frames)) {
      if (!window.captured()) {
        err << "dossier: " << window.captureError() << std::endl;
        return 1;
      }
      return 0;
    }
  }
  return 0;
}

}  // namespace app
