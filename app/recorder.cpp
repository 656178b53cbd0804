// Numbers are written in their shortest round-trip form, so a replay reads back exactly the floats the
// game saw.
#include "app/recorder.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "platform/engine/field_traits.h"
#include "platform/engine/input.h"

namespace app {
namespace {

constexpr float kReplayWidth = 1280, kReplayHeight = 720;  // the null backend's size

// Keeps empty pieces: "a,,b" gives three parts and an empty text gives one empty part, so a
// missing value is not silently dropped from a list.
std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(sep, start);
    parts.emplace_back(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string Keys(const std::vector<int>& codes) {
  std::string out;
  for (int code : codes)
    out += (out.empty() ? "" : ",") + engine::KeyName(static_cast<engine::KeyCode>(code));
  return out;
}

std::string Floats(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) out += (out.empty() ? "" : ",") + engine::FloatText(v);
  return out;
}

// Replaces what `out` held. The count is compared after all parts are read, so both "1.5" and
// "1,2,3" fail where two values are wanted.
bool ReadFloats(const std::string& text, std::vector<float>& out, size_t count) {
  out.clear();
  for (const std::string& part : Split(text, ',')) {
    try {
      out.push_back(engine::ParseFloatText(part));
    } catch (const std::exception&) {
      return false;
    }
  }
  return out.size() == count;
}

// The whole text must be the number: "12x" is refused although from_chars reads the 12.
bool ReadInt(const std::string& text, int& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Appends, unlike ReadFloats, so two `down:` tokens in one line add up. Codes read before a bad
// name stay in `out`.
bool ReadKeys(const std::string& text, std::vector<int>& out) {
  for (const std::string& name : Split(text, ',')) {
    int code = 0;
    // Key names are tried first; a text that is none must be a whole number and is taken as the
    // code itself.
    if (auto key = engine::KeyFromName(name)) {
      code = static_cast<int>(*key);
    } else if (!ReadInt(name, code)) {
      return false;
    }
    out.push_back(code);
  }
  return true;
}

}  // namespace

// Writes a field when it differs from its idle value. A frame with nothing to say gives an empty
// text, which PollInput relies on to count idle frames.
std::string FormatInputFrame(const backend::InputFrame& f) {
  std::ostringstream out;
  // The stream position is 0 until the first token is out, so blanks go between tokens and not in
  // front.
  auto token = [&](const std::string& t) { out << (out.tellp() > 0 ? " " : "") << t; };
  if (!f.keysDown.empty()) token("down:" + Keys(f.keysDown));
  if (!f.keysUp.empty()) token("up:" + Keys(f.keysUp));
  if (f.mouseDeltaX != 0 || f.mouseDeltaY != 0) token("look:" + Floats({f.mouseDeltaX, f.mouseDeltaY}));
  // A press or release writes the position even without motion, so that the replay knows where it
  // happened.
  if (f.pointerMoved || f.pointerDown || f.pointerUp) token("pointer:" + Floats({f.pointerX, f.pointerY}));
  if (f.pointerDown) token("press");
  if (f.pointerUp) token("release");
  // `press` already stands for holding when it is read back, so `held` is left to the later frames
  // of a hold.
  if (f.pointerHeld && !f.pointerDown) token("held");
  if (f.scrollDelta != 0) token("scroll:" + engine::FloatText(f.scrollDelta));
  for (const auto& [name, value] : f.axes) token("axis:" + name + "=" + engine::FloatText(value));
  for (const auto& t : f.touches) {
    token("touch:" + std::to_string(t.fingerId) + "," + Floats({t.x, t.y, t.deltaX, t.deltaY}) + "," +
          std::to_string(t.phase));
  }
  if (f.focusLost) token("focus-lost");
  if (f.focusGained) token("focus-gained");
  if (f.quitRequested) token("quit");
  return out.str();
}

// Adds to the frame it is given: lists grow, single values are overwritten. After a failure the
// tokens before the bad one remain applied.
bool ParseInputFrame(const std::vector<std::string>& tokens, size_t first, backend::InputFrame& f,
                     std::string& error) {
  std::vector<float> v;
  for (size_t i = first; i < tokens.size(); ++i) {
    const std::string& t = tokens[i];
    const size_t colon = t.find(':');
    // Without a colon substr(0, npos) takes the whole token as the name. The bare words below are
    // compared with `t` instead, so `press:1` is refused.
    const std::string name = t.substr(0, colon),
                      value = colon == std::string::npos ? "" : t.substr(colon + 1);
    bool ok = true;
    if (name == "down") {
      ok = ReadKeys(value, f.keysDown);
    } else if (name == "up") {
      ok = ReadKeys(value, f.keysUp);
    } else if (name == "look") {
      ok = ReadFloats(value, v, 2);
      if (ok) f.mouseDeltaX = v[0], f.mouseDeltaY = v[1];
    } else if (name == "pointer") {
      ok = ReadFloats(value, v, 2);
      if (ok) f.pointerX = v[0], f.pointerY = v[1], f.pointerMoved = true;
    } else if (t == "press") {
      f.pointerDown = f.pointerHeld = true;
    } else if (t == "release") {
      f.pointerUp = true;
    } else if (t == "held") {
      f.pointerHeld = true;
    } else if (name == "scroll") {
      ok = ReadFloats(value, v, 1);
      if (ok) f.scrollDelta = v[0];
    } else if (name == "axis") {
      const size_t eq = value.find('=');
      // The name before '=' must not be empty; && keeps substr from running when there is no '='.
      ok = eq != std::string::npos && eq > 0 && ReadFloats(value.substr(eq + 1), v, 1);
      if (ok) f.axes.emplace_back(value.substr(0, eq), v[0]);
    } else if (name == "touch") {
      const std::vector<std::string> parts = Split(value, ',');
      backend::TouchPoint p;
      // The size test comes first because it guards the indexing of `parts`. The four coordinates
      // are joined again so that one ReadFloats checks them together. "0,640,360,4,-2,1" is finger
      // 0 at 640,360, moved by 4,-2, in phase 1.
      ok = parts.size() == 6 &&
           ReadFloats(parts[1] + "," + parts[2] + "," + parts[3] + "," + parts[4], v, 4) &&
           ReadInt(parts[0], p.fingerId) && ReadInt(parts[5], p.phase) && p.phase >= 0 && p.phase <= 3;
      if (ok) {
        p.x = v[0], p.y = v[1], p.deltaX = v[2], p.deltaY = v[3];
        f.touches.push_back(p);
      }
    } else if (t == "focus-lost") {
      f.focusLost = true;
    } else if (t == "focus-gained") {
      f.focusGained = true;
    } else if (t == "quit") {
      f.quitRequested = true;
    } else {
      ok = false;
    }
    if (!ok) {
      error = "input: cannot read '" + t + "'";
      return false;
    }
  }
  return true;
}

RecordingBackend::RecordingBackend(std::unique_ptr<backend::Backend> inner, std::unique_ptr<std::ostream> out)
    : inner_(std::move(inner)), out_(std::move(out)) {
  *out_ << "# recorded by dossier --record; replay with dossier --headless --script FILE\n";
}

// The body runs before the members are destroyed, so out_ still takes the last run of idle frames.
RecordingBackend::~RecordingBackend() { Finish(); }

// Clearing the count means that a second call, such as the destructor's, writes no second `frames`
// line.
void RecordingBackend::Finish() {
  if (idleFrames_ > 0) *out_ << "frames " << idleFrames_ << "\n";
  idleFrames_ = 0;
  out_->flush();
}

void RecordingBackend::PollInput(backend::InputFrame& out) {
  // The game gets this frame unchanged; the copy below is what is altered and written.
  inner_->PollInput(out);
  // A quit ends the recording; the replay stops at the last frame instead.
  backend::InputFrame recorded = out;
  recorded.quitRequested = false;
  // The replay's headless backend is 1280 by 720: positions are written in its pixels, exact for any window
  // of the same shape.
  const float sx = kReplayWidth / static_cast<float>(std::max(1, inner_->Width()));
  // max keeps a window of size 0 from dividing by zero. In a 1920 by 1080 window both factors are
  // 2/3, so a pointer at 960,540 is written as 640,360.
  const float sy = kReplayHeight / static_cast<float>(std::max(1, inner_->Height()));
  recorded.pointerX *= sx, recorded.pointerY *= sy;
  // Touch motion is scaled along with its position; mouse motion stays as polled.
  for (auto& t : recorded.touches) t.x *= sx, t.y *= sy, t.deltaX *= sx, t.deltaY *= sy;
  const std::string line = FormatInputFrame(recorded);
  if (line.empty()) {
    ++idleFrames_;
    return;
  }
  // Idle frames came before this one, so their line must be written first: twelve empty polls and
  // then a press give `frames 12`, then the `input` line.
  if (idleFrames_ > 0) *out_ << "frames " << idleFrames_ << "\n";
  idleFrames_ = 0;
  *out_ << "input " << line << "\n";
}

}  // namespace app
