// Scenario commands. Everything printed goes to standard output; diagnostics to standard error.
#include "app/scenario.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/menu_back.h"
#include "app/mission_pause.h"
#include "app/recorder.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/slider.h"
#include "platform/engine/text.h"

namespace app {
namespace {

// Ends a script with a message for its author. Run catches it and puts the file name and line in
// front.
class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Needs a full match: "12x", "-1" and a number beyond the range of long are refused, while 0 is
// allowed.
long ParseCount(const std::string& text, const char* what) {
  long n = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n < 0) {
    throw ScenarioError(std::string(what) + " must be a whole number, not '" + text + "'");
  }
  return n;
}

double ParseSeconds(const std::string& text) {
  double s = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), s);
  // !(s >= 0) also refuses NaN, for which s < 0 would be false.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !(s >= 0)) {
    throw ScenarioError("seconds must be a number of at least 0, not '" + text + "'");
  }
  return s;
}

// `first` is the index of the command's own name, so min and max count that name too: `frames N`
// needs exactly 2. Counting from there lets a command stand behind `repeat N`.
void Need(const std::vector<std::string>& tokens, size_t first, size_t min, size_t max, const char* usage) {
  size_t n = tokens.size() - first;
  if (n < min || n > max) throw ScenarioError(std::string("usage: ") + usage);
}

// TYPE.FIELD.SUB → ("TYPE", "FIELD.SUB")
std::pair<std::string, std::string> SplitTarget(const std::string& target) {
  size_t dot = target.find('.');
  // A dot at either end would leave an empty type or name. The split is at the first dot, so what
  // follows may itself be a dotted path.
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
    throw ScenarioError("expected TYPE.NAME, not '" + target + "'");
  }
  return {target.substr(0, dot), target.substr(dot + 1)};
}

// Finds the one component that a type name can mean. Active and enabled ones win: with one active
// and two inactive the active one is taken. Inactive ones count when none is active. More than one
// in the chosen pool is an error, so that a script does not depend on search order.
engine::Component* PickComponent(engine::Engine& engine, const std::string& typeName) {
  const engine::TypeInfo* type = engine.registry().Find(typeName);
  if (type == nullptr) throw ScenarioError("unknown type " + typeName);
  auto found = engine.FindComponentsOfType(*type, true);
  std::vector<engine::Component*> active;
  for (auto* c : found) {
    if (c->isActiveAndEnabled()) active.push_back(c);
  }
  auto& pool = active.empty() ? found : active;
  if (pool.empty()) throw ScenarioError("no " + typeName + " in the loaded scenes");
  if (pool.size() > 1) {
    throw ScenarioError(std::to_string(pool.size()) + " components of type " + typeName + ": ambiguous");
  }
  return pool.front();
}

// The field at a dotted path below a component, with the address of the record that holds it.
std::pair<const engine::FieldInfo*, void*> ResolveField(engine::Component& component,
                                                        const std::string& typeName,
                                                        const std::string& fieldPath) {
  // Takes one name per round. For `a.b` the first round finds a, then moves `owner` to its address
  // and `record` to its type; the second finds b and returns it with the address of a, which print
  // and parse work on.
  const engine::RecordInfo* record = component.type();
  void* owner = &component;
  std::string rest = fieldPath;
  while (true) {
    size_t dot = rest.find('.');
    const engine::FieldInfo* field = record->FindField(rest.substr(0, dot));
    // A field without a record has nothing below it, so a path that goes on past a plain value
    // fails like an unknown name.
    if (field == nullptr || (dot != std::string::npos && field->record == nullptr)) {
      throw ScenarioError(typeName + " has no field " + fieldPath);
    }
    if (dot == std::string::npos) return {field, owner};
    owner = field->address(owner);
    record = field->record;
    rest = rest.substr(dot + 1);
  }
}

// The store is typed; whichever value the key holds, as text.
std::string PrefText(const engine::Preferences& prefs, const std::string& key) {
  // Asks twice with different defaults: equal answers mean that the stored value came back and not
  // the default. Float is what remains after text and int, so the key has to exist; Print checks
  // that first.
  if (prefs.GetString(key, "a") == prefs.GetString(key, "b")) return prefs.GetString(key);
  if (prefs.GetInt(key, 0) == prefs.GetInt(key, 1)) return std::to_string(prefs.GetInt(key));
  return engine::FloatText(prefs.GetFloat(key));
}

}  // namespace

Scenario::Scenario(engine::Engine& engine, double dt, ScenarioHooks hooks, std::ostream& out)
    : engine_(engine), dt_(dt), hooks_(std::move(hooks)), out_(out) {}

// Splits a line at blanks. Quotes protect blanks and '#', and may open inside a token: `a"b c"` is
// the single token `ab c`. Within quotes a backslash escapes a quote or another backslash; before
// other characters it stays in the text.
std::vector<std::string> Scenario::Tokenize(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  // inToken is kept apart from `current` being empty so that `""` still yields an empty token, for
  // instance to set a text field to nothing.
  bool inToken = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        current += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == '"') {
      quoted = inToken = true;
    } else if (c == '#') {
      // Outside quotes this ends the line even within a token: `a#b` gives `a`.
      break;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // A carriage return counts as a blank, so scripts with CRLF line ends read the same.
      if (inToken) tokens.push_back(std::move(current));
      // The string may have been moved from, which leaves its content unspecified, so it is
      // cleared before reuse.
      current.clear();
      inToken = false;
    } else {
      current += c;
      inToken = true;
    }
  }
  // Lines are tokenized one at a time, so a quoted text cannot go on in the next line.
  if (quoted) throw ScenarioError("unterminated quote");
  if (inToken) tokens.push_back(std::move(current));
  return tokens;
}

// Runs the script up to the first failing line, whose number, counted from 1, goes into the
// message. A quit request also ends the script, but as a success: the remaining lines are skipped
// and the result is true.
bool Scenario::Run(std::istream& script, const std::string& fileName, std::ostream& err) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    try {
      Execute(line);
    } catch (const std::exception& e) {
      // Flushed first so that what the script printed before the failure comes ahead of the
      // message when both streams share a terminal.
      out_.flush();
      err << fileName << ":" << number << ": " << e.what() << std::endl;
      return false;
    }
    if (engine_.application().quitRequested()) break;
  }
  out_.flush();
  return true;
}

void Scenario::Execute(const std::string& line) {
  auto tokens = Tokenize(line);
  // Blank and comment lines end here; Command reads t[f] at once and needs at least one token.
  if (tokens.empty()) return;
  Command(tokens, 0);
}

// The first call opens the start-up scene, even with a count of 0. Until then load-scene can
// replace it by setting started_. A quit request stops the run before the count is reached.
void Scenario::RunFrames(long count) {
  if (!started_) {
    started_ = true;
    if (hooks_.openStartupScene) hooks_.openStartupScene(engine_);
  }
  for (long i = 0; i < count && !engine_.application().quitRequested(); ++i) engine_.Frame(dt_);
}

// `f` is the position of the command's name in `t`, and arguments are reached relative to it, so
// `repeat` can run a later part of the same tokens without copying them.
void Scenario::Command(const std::vector<std::string>& t, size_t f) {
  const std::string& name = t[f];
  if (name == "frames") {
    Need(t, f, 2, 2, "frames N");
    RunFrames(ParseCount(t[f + 1], "N"));
  } else if (name == "seconds") {
    Need(t, f, 2, 2, "seconds S");
    double until = engine_.time().unscaledTimeAsDouble() + ParseSeconds(t[f + 1]);
    // Opens the start-up scene even for `seconds 0`, where the loop runs no frame.
    RunFrames(0);
    // The slack absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999 in doubles, and
    // without it `seconds 1` could run an eleventh frame.
    while (engine_.time().unscaledTimeAsDouble() + 1e-9 < until && !engine_.application().quitRequested()) {
      RunFrames(1);
    }
  } else if (name == "sleep") {
    Need(t, f, 2, 2, "sleep S");
    // Real time passes here while no frame runs; one frame follows, whatever the length of the
    // wait.
    std::this_thread::sleep_for(std::chrono::duration<double>(ParseSeconds(t[f + 1])));
    RunFrames(1);
  } else if (name == "until-scene") {
    Need(t, f, 2, 3, "until-scene NAME [MAX]");
    // At 1/60 second a frame, the default of 3000 frames is 50 seconds of game time.
    long max = t.size() - f == 3 ? ParseCount(t[f + 2], "MAX") : 3000;
    RunFrames(0);
    // A scene that is already active costs no frame. `i` counts rounds, so the loop also ends
    // after a quit request, when RunFrames does nothing.
    for (long i = 0; engine_.scenes().GetActiveScene().name != t[f + 1]; ++i) {
      if (i >= max) {
        throw ScenarioError("scene " + t[f + 1] + " not active after " + std::to_string(max) +
                            " frames (active: " + engine_.scenes().GetActiveScene().name + ")");
      }
      RunFrames(1);
    }
  } else if (name == "tap") {
    Need(t, f, 2, 2, "tap PATH");
    Tap(t[f + 1]);
  } else if (name == "slide") {
    Need(t, f, 3, 3, "slide PATH VALUE");
    Slide(t[f + 1], t[f + 2]);
  } else if (name == "key") {
    Need(t, f, 2, 2, "key NAME");
    auto key = engine::KeyFromName(t[f + 1]);
    if (!key) throw ScenarioError("unknown key " + t[f + 1]);
    // No frame runs here; a following command such as `frames 1` lets the game act on the key.
    engine_.input().InjectKeyDown(*key);
  } else if (name == "call") {
    // The upper limit equals the token count, so the number of arguments is not limited here.
    Need(t, f, 2, t.size(), "call TYPE.OPERATION [ARG...]");
    Call(t[f + 1], {t.begin() + static_cast<long>(f) + 2, t.end()});
  } else if (name == "set") {
    Need(t, f, 3, 3, "set TYPE.FIELD VALUE");
    Set(t[f + 1], t[f + 2]);
  } else if (name == "host") {
    Need(t, f, 3, 4, "host OBJECT METHOD [TEXT]");
    HostMessage(t[f + 1], t[f + 2], t.size() - f == 4 ? t[f + 3] : "");
  } else if (name == "load-scene") {
    Need(t, f, 2, 2, "load-scene NAME");
    // Checked before the load so that a misspelt name fails at its own script line.
    if (engine_.scenes().BuildIndexOf(t[f + 1]) < 0)
      throw ScenarioError("scene " + t[f + 1] + " is not in the build");
    started_ = true;  // an explicit load replaces the start-up scene
    engine_.scenes().LoadScene(t[f + 1]);
  } else if (name == "pref-from-file") {
    Need(t, f, 3, 3, "pref-from-file KEY FILE");
    PrefFromFile(t[f + 1], t[f + 2]);
  } else if (name == "kill-npcs") {
    Need(t, f, 2, 2, "kill-npcs player|other");
    if (t[f + 1] != "player" && t[f + 1] != "other") throw ScenarioError("usage: kill-npcs player|other");
    if (!hooks_.killNpcs) throw ScenarioError("kill-npcs is not available: this build has no NPCs");
    std::string error;
    if (!hooks_.killNpcs(engine_, t[f + 1] == "player", error)) throw ScenarioError(error);
  } else if (name == "repeat") {
    // Nested repeats multiply into one count, so a line of thousands of them runs without recursing.
    long n = 1;
    // Skips one `repeat N` pair per round and stops at the command to run. `repeat 3 repeat 4
    // frames 1` ends with n at 12 and `command` at `frames`.
    size_t command = f;
    for (; command < t.size() && t[command] == "repeat"; command += 2) {
      // Requires a token after N, so the call below has a command name to read.
      if (t.size() - command < 3) throw ScenarioError("usage: repeat N COMMAND...");
      long count = ParseCount(t[command + 1], "N");
      // Tested before multiplying, because signed overflow is undefined. A count of 0 is exempt,
      // as it would be the divisor; it makes the whole product 0.
      if (count != 0 && n > std::numeric_limits<long>::max() / count) {
        throw ScenarioError("nested repeats run more than " +
                            std::to_string(std::numeric_limits<long>::max()) + " times");
      }
      n *= count;
    }
    for (long i = 0; i < n; ++i) Command(t, command);
  } else if (name == "input") {
    backend::InputFrame frame;
    std::string error;
    if (!ParseInputFrame(t, f + 1, frame, error)) throw ScenarioError(error);
    // Must come before the frame that is to see it. The Esc checks afterwards read the state that
    // this frame leaves.
    engine_.input().InjectFrame(frame);
    RunFrames(1);
    // As the window does before the next frame: the Esc that pauses a mission does not also resume it.
    if (!PauseAfterLeaving(engine_)) GoBackAfterEscape(engine_);
  } else if (name == "print") {
    Print(t, f);
  } else {
    throw ScenarioError("unknown command '" + name + "'");
  }
}

// The fixed words are tried first; other text with a dot is taken as TYPE.FIELD. Argument counts
// differ by word, so each branch checks its own.
void Scenario::Print(const std::vector<std::string>& t, size_t f) {
  if (t.size() - f < 2) throw ScenarioError("usage: print WHAT");
  const std::string& what = t[f + 1];
  if (what == "save") {
    Need(t, f, 2, 2, "print save");
    if (!engine_.prefs().HasKey("save")) throw ScenarioError("no save record is stored");
    out_ << engine_.prefs().GetString("save") << "\n";
  } else if (what == "pref") {
    Need(t, f, 3, 3, "print pref KEY");
    const std::string& key = t[f + 2];
    if (!engine_.prefs().HasKey(key)) {
      // A missing key is an answer here, so a script can show that nothing was stored; `print
      // save` treats it as an error.
      out_ << "pref " << key << " absent\n";
      return;
    }
    std::string text = PrefText(engine_.prefs(), key);
    out_ << "pref " << key << " = " << text << "\n";
  } else if (what == "scene") {
    Need(t, f, 2, 2, "print scene");
    out_ << "scene " << engine_.scenes().GetActiveScene().name << "\n";
  } else if (what == "timescale") {
    Need(t, f, 2, 2, "print timescale");
    out_ << "timescale " << engine::FloatText(engine_.time().timeScale()) << "\n";
  } else if (what == "active") {
    Need(t, f, 3, 3, "print active PATH");
    // Inactive objects have to be found as well, or this could not print false.
    engine::GameObject* object = engine_.FindPath(t[f + 2], true);
    if (object == nullptr) throw ScenarioError("no object at " + t[f + 2]);
    out_ << "active " << t[f + 2] << " " << (object->activeInHierarchy() ? "true" : "false") << "\n";
  } else if (what == "text") {
    Need(t, f, 3, 3, "print text PATH");
    engine::GameObject* object = engine_.FindPath(t[f + 2], true);
    if (object == nullptr) throw ScenarioError("no object at " + t[f + 2]);
    auto* text = object->GetComponent<engine::Text>();
    if (text == nullptr) throw ScenarioError(t[f + 2] + " has no Text");
    out_ << "text " << t[f + 2] << " = \"" << text->text << "\"\n";
  } else if (what == "log") {
    Need(t, f, 2, 2, "print log");
    for (const auto& line : engine::Log::TakeTexts()) out_ << "log " << line << "\n";
  } else if (what == "host") {
    Need(t, f, 2, 2, "print host");
    // A hook that is not set and one that returns no list are both errors. An empty list is not:
    // it prints nothing.
    auto calls = hooks_.takeHostCalls ? hooks_.takeHostCalls() : std::nullopt;
    if (!calls) throw ScenarioError("print host is not available: no host activity runs (use --host jvm)");
    for (const auto& call : *calls) out_ << "host " << call << "\n";
  } else if (what.find('.') != std::string::npos) {
    Need(t, f, 2, 2, "print TYPE.FIELD");
    auto [typeName, fieldPath] = SplitTarget(what);
    auto [field, owner] = ResolveField(*PickComponent(engine_, typeName), typeName, fieldPath);
    if (!field->print) throw ScenarioError(what + " cannot be printed");
    out_ << what << " = " << field->print(owner) << "\n";
  } else {
    throw ScenarioError("cannot print '" + what + "'");
  }
}

// Tests what would stop a tap and names the reason, since the result of Click is not used. The
// button is pressed directly, without a pointer position, and no frame runs.
void Scenario::Tap(const std::string& path) {
  engine::GameObject* object = engine_.FindPath(path, true);
  if (object == nullptr) throw ScenarioError("no object at " + path);
  if (!object->activeInHierarchy()) throw ScenarioError(path + " is not active");
  auto* button = object->GetComponent<engine::Button>();
  if (button == nullptr) throw ScenarioError(path + " has no Button");
  if (!button->interactable || !button->enabled()) throw ScenarioError(path + " is not interactable");
  button->Click();
}

// Like Tap, looks among inactive objects too, so that the message can tell a hidden slider from a
// missing one.
void Scenario::Slide(const std::string& path, const std::string& value) {
  engine::GameObject* object = engine_.FindPath(path, true);
  if (object == nullptr) throw ScenarioError("no object at " + path);
  if (!object->activeInHierarchy()) throw ScenarioError(path + " is not active");
  auto* slider = object->GetComponent<engine::Slider>();
  if (slider == nullptr) throw ScenarioError(path + " has no Slider");
  try {
    slider->set_value(engine::ParseFloatText(value));
  } catch (const engine::FieldError& e) {
    throw ScenarioError(e.what());
  }
}

void Scenario::Call(const std::string& target, const std::vector<std::string>& arguments) {
  auto [typeName, operation] = SplitTarget(target);
  engine::Component* component = PickComponent(engine_, typeName);
  const engine::OperationInfo* op = component->type()->FindOperation(operation);
  if (op == nullptr) throw ScenarioError(typeName + " has no operation " + operation);
  std::string result;
  try {
    result = op->invoke(*component, arguments);
  } catch (const engine::FieldError& e) {
    // The signature in the message shows which arguments the operation takes.
    throw ScenarioError(target + op->Signature() + ": " + e.what());
  }
  // An operation without a result runs without printing a line.
  if (op->result) out_ << target << " = " << result << "\n";
}

// The path may lead into a nested record: `set T.a.b 3` parses the 3 into b and leaves the rest of
// a as it was.
void Scenario::Set(const std::string& target, const std::string& value) {
  auto [typeName, fieldPath] = SplitTarget(target);
  auto [field, owner] = ResolveField(*PickComponent(engine_, typeName), typeName, fieldPath);
  if (!field->parse) throw ScenarioError(target + " is not a plain value");
  try {
    field->parse(owner, value);
  } catch (const engine::FieldError& e) {
    throw ScenarioError(target + ": " + e.what());
  }
}

void Scenario::HostMessage(const std::string& object, const std::string& method, const std::string& text) {
  if (hooks_.sendHostMessage) {
    // With a hook the message takes the host's route, and the direct call below is not made.
    hooks_.sendHostMessage(object, method, text);
    return;
  }
  // From another thread, as the host's own messages come.
  std::thread sender([this, object, method, text] { engine_.SendMessage(object, method, text); });
  // Joined at once, so SendMessage has returned before the next command runs and messages keep the
  // order of the script.
  sender.join();
}

void Scenario::PrefFromFile(const std::string& key, const std::string& file) {
  // Binary mode keeps the bytes as they are; line ends, a final one included, become part of the
  // value.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScenarioError("cannot read " + file);
  std::ostringstream bytes;
  // An empty file sets the fail bit on `bytes`, but str() still returns an empty text, and that is
  // stored.
  bytes << in.rdbuf();
  engine_.prefs().SetString(key, bytes.str());
}

}  // namespace app
