// Tables first: which SDL key or controller button is which engine key.
#include "platform/backend/sdl/event_translation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/backend/key_code.h"

namespace backend::sdl {
namespace {

using backend::KeyCode;

constexpr float kMousePerPixel = 0.1f;
constexpr float kStickLookPerFrame = 1.6f;  // look units per frame at a full right stick
constexpr float kDeadZone = 0.18f;

int Code(KeyCode k) { return static_cast<int>(k); }

struct KeyEntry {
  SDL_Keycode sdl;
  KeyCode key;
};
constexpr KeyEntry kKeys[] = {
    {SDLK_SPACE, KeyCode::Space},       {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_RETURN, KeyCode::Return},     {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_TAB, KeyCode::Tab},           {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_UP, KeyCode::UpArrow},        {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift},  {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},      {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_F11, KeyCode::F11},
};

// A second key the kit reads for the same action.
constexpr std::pair<KeyCode, KeyCode> kAlsoPresses[] = {
    {KeyCode::LeftControl, KeyCode::C},
    {KeyCode::RightControl, KeyCode::C},
};

struct ButtonEntry {
  Uint8 button;
  KeyCode key;
};
constexpr ButtonEntry kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyCode::Space},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::C},
    {SDL_CONTROLLER_BUTTON_X, KeyCode::R},
    {SDL_CONTROLLER_BUTTON_Y, KeyCode::Q},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::G},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::E},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyCode::LeftShift},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_BACK, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
};

float Stick(float v) {
  if (std::abs(v) < kDeadZone) return 0;
  return std::copysign((std::abs(v) - kDeadZone) / (1 - kDeadZone), v);
}

}  // namespace

int KeyCodeFor(SDL_Keycode key) {
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<int>(key);
  for (const KeyEntry& e : kKeys) {
    if (e.sdl == key) return Code(e.key);
  }
  return 0;
}

const std::vector<EventTranslator::TouchButton>& EventTranslator::TouchButtons() {
  static const std::vector<TouchButton> buttons = {
      {"开火", 0.20f, 0.30f, 0.11f, Code(KeyCode::Mouse0)},
      {"跳", 0.42f, 0.14f, 0.07f, Code(KeyCode::Space)},
      {"使用", 0.44f, 0.38f, 0.07f, Code(KeyCode::E)},
      {"手雷", 0.20f, 0.58f, 0.07f, Code(KeyCode::G)},
  };
  return buttons;
}

void EventTranslator::Key(int code, bool down, InputFrame& frame) {
  if (code == 0) return;
  (down ? frame.keysDown : frame.keysUp).push_back(code);
  for (const auto& [key, also] : kAlsoPresses) {
    if (Code(key) == code) (down ? frame.keysDown : frame.keysUp).push_back(Code(also));
  }
}

void EventTranslator::Tap(int code, InputFrame& frame) {
  frame.keysDown.push_back(code);
  releaseNext_.push_back(code);
}

void EventTranslator::BeginFrame(InputFrame& frame) {
  for (int code : releaseNext_) frame.keysUp.push_back(code);
  releaseNext_.clear();
}

void EventTranslator::Button(Uint8 button, bool down, InputFrame& frame) {
  for (const ButtonEntry& e : kButtons) {
    if (e.button == button) Key(Code(e.key), down, frame);
  }
}

void EventTranslator::Translate(const SDL_Event& event, int width, int height, InputFrame& frame) {
  const float h = static_cast<float>(height);
  switch (event.type) {
    case SDL_QUIT:
      frame.quitRequested = true;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat == 0) Key(KeyCodeFor(event.key.keysym.sym), event.type == SDL_KEYDOWN, frame);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
      frame.mouseDeltaX += static_cast<float>(event.motion.xrel) * kMousePerPixel;
      frame.mouseDeltaY -= static_cast<float>(event.motion.yrel) * kMousePerPixel;
      if (!captured_) {
        frame.pointerMoved = true;
        frame.pointerX = static_cast<float>(event.motion.x) * pixelScale_;
        frame.pointerY = h - static_cast<float>(event.motion.y) * pixelScale_;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.which == SDL_TOUCH_MOUSEID && captured_) break;  // the on-screen controls have it
      if (event.button.button == SDL_BUTTON_RIGHT) {
        Key(Code(KeyCode::Mouse1), down, frame);
        break;
      }
      if (event.button.button != SDL_BUTTON_LEFT) break;
      if (!captured_) {
        frame.pointerX = static_cast<float>(event.button.x) * pixelScale_;
        frame.pointerY = h - static_cast<float>(event.button.y) * pixelScale_;
      }
      (down ? frame.pointerDown : frame.pointerUp) = true;
      frame.pointerHeld = down;
      break;
    }
    case SDL_MOUSEWHEEL: {
      const float steps =
          event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
      frame.scrollDelta += steps;
      if (steps != 0) Tap(Code(KeyCode::Q), frame);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(event.tfinger, width, height, frame);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
        const float value = static_cast<float>(event.caxis.value) / 32767.0f;
        const bool wasPulled = stick_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > 0.5f;
        stick_[event.caxis.axis] = std::clamp(value, -1.0f, 1.0f);
        const bool pulled = stick_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] > 0.5f;
        if (pulled != wasPulled) Key(Code(KeyCode::Mouse0), pulled, frame);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, frame);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        frame.focusLost = true;
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        frame.focusGained = true;
      }
      break;
    default:
      break;
  }
}

void EventTranslator::Finger(const SDL_TouchFingerEvent& e, int width, int height, InputFrame& frame) {
  touchUsed_ = true;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float x = e.x * w, y = (1 - e.y) * h;
  TouchPoint point{static_cast<int>(e.fingerId), x, y, e.dx * w, -e.dy * h, 1};
  if (e.type == SDL_FINGERDOWN) {
    point.phase = 0;
    int role = -1;
    if (std::hypot(x - kPadX * h, y - kPadY * h) < kPadRadius * h * 1.3f) role = 0;
    for (const TouchButton& b : TouchButtons()) {
      if (std::hypot(x - (w - b.x * h), y - b.y * h) < b.radius * h) role = b.key;
    }
    fingers_[e.fingerId] = {x, y, role};
    if (role > 0) Key(role, true, frame);
  } else if (e.type == SDL_FINGERUP) {
    point.phase = 3;
    if (auto it = fingers_.find(e.fingerId); it != fingers_.end()) {
      if (it->second.role > 0) Key(it->second.role, false, frame);
      fingers_.erase(it);
    }
  } else if (auto it = fingers_.find(e.fingerId); it != fingers_.end()) {
    it->second.x = x;
    it->second.y = y;
  }
  frame.touches.push_back(point);
  // A finger that starts on no control is also the pointer, so the menus take taps.
  const auto it = fingers_.find(e.fingerId);
  if (!captured_ && (it == fingers_.end() || it->second.role < 0)) {
    frame.pointerX = x;
    frame.pointerY = y;
    frame.pointerMoved = true;
    if (e.type == SDL_FINGERDOWN) frame.pointerDown = frame.pointerHeld = true;
    if (e.type == SDL_FINGERUP) frame.pointerUp = true;
  }
}

void EventTranslator::EndFrame(int /*width*/, int height, InputFrame& frame) {
  const float h = static_cast<float>(height);
  float moveX = Stick(stick_[SDL_CONTROLLER_AXIS_LEFTX]), moveY = -Stick(stick_[SDL_CONTROLLER_AXIS_LEFTY]);
  for (const auto& [id, finger] : fingers_) {
    if (finger.role != 0) continue;
    const float radius = kPadRadius * h;
    moveX = std::clamp((finger.x - kPadX * h) / radius, -1.0f, 1.0f);
    moveY = std::clamp((finger.y - kPadY * h) / radius, -1.0f, 1.0f);
  }
  if (moveX != 0) frame.axes.emplace_back("Horizontal", moveX);
  if (moveY != 0) frame.axes.emplace_back("Vertical", moveY);
  frame.mouseDeltaX += Stick(stick_[SDL_CONTROLLER_AXIS_RIGHTX]) * kStickLookPerFrame;
  frame.mouseDeltaY -= Stick(stick_[SDL_CONTROLLER_AXIS_RIGHTY]) * kStickLookPerFrame;
}

}  // namespace backend::sdl
