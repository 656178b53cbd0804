// Esc in the menus goes back: in the "MainMenu" scene it presses the back control of the panel on top, as a
// tap on that control would (the exit question's No, the credits' and options' Back, the shop's and the
// missions tab's Back, the privacy reader's and menu's Close); on the main panel it asks to leave (Exit). In
// a mission it closes the offers, takes the pause menu's pages back to it and resumes from the pause menu.
#pragma once

#include <span>

namespace engine {
class Engine;
}

namespace app {

struct MenuBackEntry {
  const char* scene;    // the scene the panel is in; null: any
  const char* panel;    // path of the panel; the first one showing decides
  const char* control;  // the button Esc presses while it shows; null: Esc does nothing then
};

// Topmost panel first.
std::span<const MenuBackEntry> MenuBackTable();

// Presses the back control of the topmost showing panel of the active scene; false when there is none or it
// did nothing (a scene without such panels, a mission loading).
bool GoBack(engine::Engine& engine);

// After a frame in which Esc went down: GoBack. The window calls it before each frame, a replayed recording
// after each recorded frame, as with the mission's pause.
bool GoBackAfterEscape(engine::Engine& engine);

}  // namespace app
