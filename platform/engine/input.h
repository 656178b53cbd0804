// Keys, pointer, touches and axes as of the current frame. The backend feeds it; the scenario driver and
// tests inject input that takes effect during the next frame.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/key_code.h"
#include "platform/engine/math.h"

namespace engine {

using KeyCode = backend::KeyCode;

// "U", "Space", "Escape", "Alpha1", "LeftShift", ... case-insensitive; nullopt for an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The name KeyFromName reads back: "u", "1", "space", "leftshift", ...
std::string KeyName(KeyCode key);

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
 public:
  bool GetKeyDown(KeyCode key) const { return down_.count(key) != 0; }
  bool GetKey(KeyCode key) const { return held_.count(key) != 0; }
  bool GetKeyUp(KeyCode key) const { return up_.count(key) != 0; }
  bool GetMouseButtonDown(int button) const {
    return GetKeyDown(button == 0 ? KeyCode::Mouse0 : KeyCode::Mouse1);
  }
  bool GetMouseButton(int button) const { return GetKey(button == 0 ? KeyCode::Mouse0 : KeyCode::Mouse1); }
  bool GetMouseButtonUp(int button) const {
    return GetKeyUp(button == 0 ? KeyCode::Mouse0 : KeyCode::Mouse1);
  }
  Vec2 mousePosition() const { return pointer_; }
  // The pointer (left button or a first finger, in window pixels) as the UI sees it: pressed and released
  // this frame, held. Injected Mouse0 keys are a weapon's trigger, not the UI's pointer.
  bool pointerPressed() const { return pointerPressed_; }
  bool pointerReleased() const { return pointerReleased_; }
  bool pointerHeld() const { return pointerHeld_; }
  // Wheel steps this frame, positive away from the player.
  float mouseScrollDelta() const { return scroll_; }
  // The window lost its focus (or was minimised) this frame; a mission pauses on it. hasFocus until it
  // returns.
  bool focusLost() const { return focusLost_; }
  bool hasFocus() const { return hasFocus_; }
  // Mouse motion reads upside down ("Mouse Y" negated) while set; the look setting.
  bool invertY = false;
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  // "Horizontal", "Vertical" (-1 to 1, from WASD or arrows or injected), "Mouse X", "Mouse Y" (this frame's
  // motion).
  float GetAxis(std::string_view axis) const;

  // Injection, applied at the start of the next frame.
  void InjectKeyDown(KeyCode key) { pendingDown_.push_back(key); }
  void InjectKeyUp(KeyCode key) { pendingUp_.push_back(key); }
  void InjectPointer(Vec2 position) { pendingPointer_ = position; }
  void InjectTouch(Touch touch) { pendingTouches_.push_back(touch); }
  void InjectAxis(std::string axis, float value) { pendingAxes_.emplace_back(std::move(axis), value); }
  // A whole backend frame (a recorded one, say), folded in at the next frame as if the backend had polled it.
  void InjectFrame(const backend::InputFrame& frame) { pendingFrames_.push_back(frame); }

  // The engine's frame step: folds in the backend's events and what was injected.
  void BeginFrame(const backend::InputFrame& events);

 private:
  std::set<KeyCode> down_, held_, up_;
  Vec2 pointer_{0, 0};
  Vec2 mouseDelta_{0, 0};
  std::vector<Touch> touches_;
  std::vector<std::pair<std::string, float>> axes_;
  std::vector<KeyCode> pendingDown_, pendingUp_, injectedLast_;
  std::optional<Vec2> pendingPointer_;
  std::vector<Touch> pendingTouches_;
  std::vector<std::pair<std::string, float>> pendingAxes_;
  std::vector<backend::InputFrame> pendingFrames_;
  bool pointerPressed_ = false, pointerReleased_ = false, pointerHeld_ = false;
  float scroll_ = 0;
  bool focusLost_ = false, hasFocus_ = true;
};

// `more` added to `into`: events appended, motion summed, the later pointer position kept.
void MergeInputFrame(backend::InputFrame& into, const backend::InputFrame& more);

}  // namespace engine
