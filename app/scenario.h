// The scenario driver: runs a script of commands (one a line) against a running game and prints what it is
// asked to. The first failing command stops the script with "FILE:LINE: message".
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// What the driver needs from parts of the game that are plugged in by the executable.
struct ScenarioHooks {
  // Lethal damage to every active NPC, as the player's bullet (`byPlayer`) or another NPC's; false with
  // `error`.
  std::function<bool(engine::Engine&, bool byPlayer, std::string& error)> killNpcs;
  // The calls the desktop host activity received since the last call; nullopt when no host runs.
  std::function<std::optional<std::vector<std::string>>()> takeHostCalls;
  // Runs before the first frame: the start-up scene opens with it.
  std::function<void(engine::Engine&)> openStartupScene;
  // The host command through a running host's own message entry; returns once the message is queued in the
  // engine. Unset: the driver sends from a thread of its own, as a host would.
  std::function<void(const std::string& object, const std::string& method, const std::string& text)>
      sendHostMessage;
};

class Scenario {
 public:
  Scenario(engine::Engine& engine, double dt, ScenarioHooks hooks, std::ostream& out);

  // Runs every line; false after printing the first failure to `err`.
  bool Run(std::istream& script, const std::string& fileName, std::ostream& err);
  // One command line; throws ScenarioError.
  void Execute(const std::string& line);

  // Splits on blanks; double quotes group (\" and \\ escape inside them); a '#' outside quotes starts a
  // comment. Throws ScenarioError on an open quote.
  static std::vector<std::string> Tokenize(const std::string& line);

 private:
  void Command(const std::vector<std::string>& tokens, size_t first);
  void RunFrames(long count);
  void Print(const std::vector<std::string>& tokens, size_t first);
  void Tap(const std::string& path);
  void Slide(const std::string& path, const std::string& value);
  void Call(const std::string& target, const std::vector<std::string>& arguments);
  void Set(const std::string& target, const std::string& value);
  void HostMessage(const std::string& object, const std::string& method, const std::string& text);
  void PrefFromFile(const std::string& key, const std::string& file);

  engine::Engine& engine_;
  double dt_;
  ScenarioHooks hooks_;
  std::ostream& out_;
  bool started_ = false;
};

}  // namespace app
