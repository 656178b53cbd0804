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

// A player is in control: the kit's player reads input, lives, and the world runs.
bool PlayerInControl(const engine::Engine& engine);

// After a frame in which Esc went down or the window lost its focus while the player was in control: the
// pause. The window calls it before each frame; a replayed recording after each recorded frame, so that the
// replay pauses where the play did.
bool PauseAfterLeaving(engine::Engine& engine);

}  // namespace app
