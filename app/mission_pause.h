// The window's way into the mission's pause: Esc during play, or the window losing its focus, calls the
// mission controller's own pause handler (GameManager.OnPauseButton), so the pause menu shows as if its
// button had been touched. Nothing resumes by itself; the player resumes from the menu.
#pragma once

namespace engine {
class Engine;
}

namespace app {

// True when a running mission (world not frozen) took the pause; false when there is none to pause.
bool PauseMission(engine::Engine& engine);

}  // namespace app
