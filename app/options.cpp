/*
 * Turns the command line into an Options in one pass from left to right, and picks the folder for
 * player data from the environment. Flags are set directly; options with a value take the next
 * argument through a small helper and store it after its checks. A rule that spans several options
 * is tested after the loop, so their order does not matter. After a failure the struct keeps what
 * was read before it.
 */
#include "app/options.h"

#include <charconv>
#include <cstdlib>

namespace app {

std::string Usage() {
  return "usage: dossier [--headless] [--demo] [--script FILE|-] [--data-dir DIR] [--platform VIVO|MI|OPPO]\n"
         "               [--host none|jvm] [--ad-tag] [--editor] [--dt SECONDS] [--screenshot FILE --frames "
         "N]\n"
         "               [--assets-dir DIR] [--record FILE]\n";
}

std::filesystem::path DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME");
      xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "dossier";
  }
  // An empty HOME counts as unset; otherwise the result would be a path relative to the working
  // directory.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "dossier";
  }
  return "dossier-data";
}

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like: `--script --demo` reads a script named
    // "--demo". Advancing i here keeps the loop from reading the value again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (arg == "--editor") {
      options.editor = true;
    } else if (arg == "--ad-tag") {
      options.adTag = true;
    } else if (arg == "--data-dir") {
      if (!value(v)) return false;
      options.dataDir = v;
    } else if (arg == "--assets-dir") {
      if (!value(v)) return false;
      options.assetsDir = v;
    } else if (arg == "--platform") {
      if (!value(v)) return false;
      if (v != "VIVO" && v != "MI" && v != "OPPO") {
        error = "--platform takes VIVO, MI or OPPO";
        return false;
      }
      options.platform = v;
    } else if (arg == "--host") {
      if (!value(v)) return false;
      if (v != "none" && v != "jvm") {
        error = "--host takes none or jvm";
        return false;
      }
      options.host = v;
    } else if (arg == "--dt") {
      if (!value(v)) return false;
      double dt = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), dt);
      // The whole text must parse, so "0.5s" is refused for the rest after the number. !(dt > 0)
      // also refuses NaN, which a test for dt <= 0 would let through.
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(dt > 0) || dt > 1) {
        error = "--dt takes seconds per frame, more than 0 and at most 1";
        return false;
      }
      options.dt = dt;
    } else if (arg == "--script") {
      if (!value(v)) return false;
      options.script = v;
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      options.screenshot = v;
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      int n = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      // A number too large for int comes back as an error in r.ec, so it is refused too.
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n <= 0) {
        error = "--frames takes a positive whole number";
        return false;
      }
      options.frames = n;
    } else if (arg == "--record") {
      if (!value(v)) return false;
      options.record = v;
    } else if (arg == "--help" || arg == "-h") {
      error = "";
      return false;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // Both configure the desktop host; without one they would be ignored silently.
  if (options.host != "jvm" && (options.adTag || !options.platform.empty())) {
    // When both were given, the message names --ad-tag.
    error = std::string(options.adTag ? "--ad-tag" : "--platform") +
            " configures the desktop host: it needs --host jvm";
    return false;
  }
  return true;
}

}  // namespace app
