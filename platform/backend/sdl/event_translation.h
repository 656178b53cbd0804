// SDL events into the engine's input frame. Keys become the engine's KeyCode values, some with a second
// meaning the kit reads (Ctrl crouches as C does; the wheel steps to the next weapon as Q does). Mouse
// motion is "Mouse X"/"Mouse Y" at 0.1 per pixel, y up; with the mouse captured (a mission) the pointer
// does not move. Fingers are touches in window pixels and drive the on-screen controls. A game
// controller's sticks are the move axes and the look, its buttons the actions. Window focus changes are
// reported so the game can pause and the sound can be muted.
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/backend/backend.h"

namespace backend::sdl {

// The engine's key code for an SDL key; 0 for keys the game does not use.
int KeyCodeFor(SDL_Keycode key);

class EventTranslator {
 public:
  // Starts a new frame: keys pressed on the player's behalf in the last one are released now, and the held
  // sticks are read again.
  void BeginFrame(InputFrame& frame);
  // Folds one event into `frame`; `width` and `height` are the window's size in pixels (y is flipped to the
  // engine's bottom-left origin).
  void Translate(const SDL_Event& event, int width, int height, InputFrame& frame);
  // Called after the events: the controller's sticks and the touch pad as this frame's axes and look.
  void EndFrame(int width, int height, InputFrame& frame);

  void set_mouseCaptured(bool captured) { captured_ = captured; }
  // Drawable pixels per window point (above 1 on high-density screens), for mouse positions.
  void set_pixelScale(float scale) { pixelScale_ = scale > 0 ? scale : 1; }
  bool touchUsed() const { return touchUsed_; }

  // The on-screen controls' layout in window pixels (origin bottom-left), for drawing and hit tests.
  struct TouchButton {
    const char* label;
    float x, y, radius;  // centre and reach, in shares of the window's height (x from the right edge)
    int key;             // engine KeyCode held while a finger rests on it
  };
  static const std::vector<TouchButton>& TouchButtons();
  // The move pad's centre and radius, in shares of the window's height from the bottom-left corner.
  static constexpr float kPadX = 0.24f, kPadY = 0.26f, kPadRadius = 0.17f;

 private:
  void Key(int code, bool down, InputFrame& frame);
  void Tap(int code, InputFrame& frame);
  void Finger(const SDL_TouchFingerEvent& e, int width, int height, InputFrame& frame);
  void Button(Uint8 button, bool down, InputFrame& frame);

  bool captured_ = false;
  float pixelScale_ = 1;
  bool touchUsed_ = false;
  std::vector<int> releaseNext_;
  float stick_[SDL_CONTROLLER_AXIS_MAX] = {};
  struct HeldFinger {
    float x, y;  // pixels, origin bottom-left
    int role;    // -1 look, 0 move pad, else the key it holds
  };
  std::map<SDL_FingerID, HeldFinger> fingers_;
};

}  // namespace backend::sdl
