// Command-line options of the dossier executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool demo = false;
  bool editor = false;
  bool adTag = false;
  std::filesystem::path dataDir;  // empty: the player's data folder
  std::string platform;           // "", VIVO, MI or OPPO: what the desktop host reports
  std::string host = "none";      // none | jvm
  double dt = 1.0 / 60.0;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::optional<std::filesystem::path> screenshot;
  int frames = 0;                               // with --screenshot: frames drawn before the picture
  std::filesystem::path assetsDir;              // empty: looked for (app/asset_location.h)
  std::optional<std::filesystem::path> record;  // write the player's input as a scenario
};

// Fills `options`; false with `error` set for an unknown option, a bad value, or --platform or --ad-tag
// without --host jvm (they configure the desktop host). False with an empty `error` for --help.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string Usage();
// $XDG_DATA_HOME/dossier (an absolute one only), else ~/.local/share/dossier, else ./dossier-data.
std::filesystem::path DefaultDataDir();

}  // namespace app
