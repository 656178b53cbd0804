// Frame-by-frame key and pointer state.
#include "platform/engine/input.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace engine {

namespace {

// Keeps the key, pointer, touch and axis state of one frame, and maps key codes to and from text
// through one name table. BeginFrame replaces the previous frame's state, so it has to run before
// that frame's queries: it merges queued frames into the polled one, applies the result, then lays
// single injected items over it. GetAxis reads the held keys, mouse motion and axis list that
// BeginFrame left.
const std::map<std::string, KeyCode>& NamedKeys() {
  static const std::map<std::string, KeyCode> named = {
      {"space", KeyCode::Space},
      {"escape", KeyCode::Escape},
      {"return", KeyCode::Return},
      {"enter", KeyCode::Return},
      {"tab", KeyCode::Tab},
      {"backspace", KeyCode::Backspace},
      {"uparrow", KeyCode::UpArrow},
      {"downarrow", KeyCode::DownArrow},
      {"leftarrow", KeyCode::LeftArrow},
      {"rightarrow", KeyCode::RightArrow},
      {"leftshift", KeyCode::LeftShift},
      {"rightshift", KeyCode::RightShift},
      {"leftcontrol", KeyCode::LeftControl},
      {"rightcontrol", KeyCode::RightControl},
      {"mouse0", KeyCode::Mouse0},
      {"mouse1", KeyCode::Mouse1},
      {"leftalt", KeyCode::LeftAlt},
      {"rightalt", KeyCode::RightAlt},
      {"f11", KeyCode::F11},
  };
  return named;
}

}  // namespace

// Lower-cases first, since the table holds lower-case names only; a single letter or digit never
// reaches the table because its character is its key code.
std::optional<KeyCode> KeyFromName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
    return static_cast<KeyCode>(lower[0]);
  }
  // "Alpha1" becomes "alpha1", whose last character '1' gives the same key as the plain name "1".
  if (lower.size() == 6 && lower.rfind("alpha", 0) == 0 &&
      std::isdigit(static_cast<unsigned char>(lower[5]))) {
    return static_cast<KeyCode>(lower[5]);
  }

  auto it = NamedKeys().find(lower);
  if (it == NamedKeys().end()) return std::nullopt;
  return it->second;
}

std::string KeyName(KeyCode key) {
  const int code = static_cast<int>(key);
  if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'))
    return std::string(1, static_cast<char>(code));
  for (const auto& [name, k] : NamedKeys()) {
    // Return has two names in the table and "enter" sorts first, so it is skipped to make "return"
    // the one written.
    if (k == key && name != "enter") return name;
  }
  return std::to_string(code);
}

float Input::GetAxis(std::string_view axis) const {
  // A listed value, injected or from the backend, replaces what the keys or mouse would give; the
  // first match wins.
  for (const auto& [name, value] : axes_) {
    if (name == axis) return value;
  }
  if (axis == "Mouse X") return mouseDelta_.x;
  if (axis == "Mouse Y") return invertY ? -mouseDelta_.y : mouseDelta_.y;
  auto pair = [this](KeyCode minus, KeyCode plus, KeyCode minusAlt, KeyCode plusAlt) {
    float v = 0;
    // Opposite keys cancel: A with D gives 0, while A with the left arrow still gives -1.
    if (GetKey(minus) || GetKey(minusAlt)) v -= 1;
    if (GetKey(plus) || GetKey(plusAlt)) v += 1;
    return v;
  };
  if (axis == "Horizontal") return pair(KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow);
  if (axis == "Vertical") return pair(KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow);
  return 0;
}

void MergeInputFrame(backend::InputFrame& into, const backend::InputFrame& more) {
  into.keysDown.insert(into.keysDown.end(), more.keysDown.begin(), more.keysDown.end());
  into.keysUp.insert(into.keysUp.end(), more.keysUp.begin(), more.keysUp.end());
  into.pointerDown = into.pointerDown || more.pointerDown;
  into.pointerUp = into.pointerUp || more.pointerUp;
  // An earlier hold survives a later frame unless that frame released the pointer.
  into.pointerHeld = more.pointerHeld || (into.pointerHeld && !more.pointerUp);
  // Without a pointer event in `more`, the position already in `into` stays.
  if (more.pointerMoved || more.pointerDown || more.pointerUp) {
    into.pointerMoved = true;
    into.pointerX = more.pointerX;
    into.pointerY = more.pointerY;
  }
  into.mouseDeltaX += more.mouseDeltaX;
  into.mouseDeltaY += more.mouseDeltaY;
  into.scrollDelta += more.scrollDelta;
  into.touches.insert(into.touches.end(), more.touches.begin(), more.touches.end());
  into.axes.insert(into.axes.end(), more.axes.begin(), more.axes.end());
  into.focusLost = into.focusLost || more.focusLost;
  into.focusGained = into.focusGained || more.focusGained;
  into.quitRequested = into.quitRequested || more.quitRequested;
}

void Input::BeginFrame(const backend::InputFrame& polled) {
  backend::InputFrame events = polled;
  for (const auto& frame : pendingFrames_) MergeInputFrame(events, frame);
  pendingFrames_.clear();
  down_.clear();
  up_.clear();
  auto press = [this](KeyCode k) {
    // A repeated key-down for a key already held is not a new press.
    if (!held_.count(k)) down_.insert(k);
    held_.insert(k);
  };
  auto release = [this](KeyCode k) {
    if (held_.erase(k)) up_.insert(k);
  };
  for (int k : events.keysDown) press(static_cast<KeyCode>(k));
  // Releases follow presses, so a key tapped within one frame reads as both down and up, and ends
  // not held.
  for (int k : events.keysUp) release(static_cast<KeyCode>(k));
  if (events.pointerDown) press(KeyCode::Mouse0);
  if (events.pointerUp) release(KeyCode::Mouse0);
  pointerPressed_ = events.pointerDown;
  pointerReleased_ = events.pointerUp;
  pointerHeld_ = (events.pointerDown || pointerHeld_) && !events.pointerUp;
  if (events.pointerMoved || events.pointerDown || events.pointerUp)
    pointer_ = {events.pointerX, events.pointerY};
  mouseDelta_ = {events.mouseDeltaX, events.mouseDeltaY};
  scroll_ = events.scrollDelta;
  focusLost_ = events.focusLost;
  if (events.focusLost) hasFocus_ = false;
  // When focus is lost and regained within one frame, hasFocus_ ends true while focusLost_ still
  // reports the loss.
  if (events.focusGained) hasFocus_ = true;
  // Injected keys are pressed for exactly one frame: down now, up at the next frame start.
  for (KeyCode k : injectedLast_) release(k);
  injectedLast_ = pendingDown_;
  // Runs after last frame's injected keys are released, so a key injected in two successive frames
  // counts as a new press in each.
  for (KeyCode k : pendingDown_) press(k);
  for (KeyCode k : pendingUp_) release(k);
  pendingDown_.clear();
  pendingUp_.clear();
  // Set after the backend's position, so an injected one wins for this frame.
  if (pendingPointer_) pointer_ = *pendingPointer_;
  pendingPointer_.reset();
  touches_ = std::move(pendingTouches_);
  pendingTouches_.clear();
  for (const auto& t : events.touches) {
    touches_.push_back({t.fingerId, {t.x, t.y}, {t.deltaX, t.deltaY}, static_cast<Touch::Phase>(t.phase)});
  }
  axes_ = std::move(pendingAxes_);
  pendingAxes_.clear();
  // Backend axes go behind the injected ones, which GetAxis therefore finds first.
  axes_.insert(axes_.end(), events.axes.begin(), events.axes.end());
}

}  // namespace engine
