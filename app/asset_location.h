// Where the running game finds its assets (a folder holding scenes/build.json): an installed game beside its
// prefix, a portable copy beside its binary, a developer's build in the source tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AssetSearch {
  std::filesystem::path chosen;      // --assets-dir, else $DOSSIER_ASSETS; empty: none given
  std::filesystem::path executable;  // the running binary; empty when unknown
  std::filesystem::path builtIn;     // the source tree's assets, compiled in
};

// The folders tried, in order: a chosen folder alone (a wrong choice is an error, never silently replaced);
// otherwise <exe dir>/../share/dossier/assets, <exe dir>/assets, then the built-in folder.
std::vector<std::filesystem::path> AssetCandidates(const AssetSearch& search);
// The first candidate that holds scenes/build.json; nullopt, with `error` naming every folder tried.
std::optional<std::filesystem::path> LocateAssets(const AssetSearch& search, std::string& error);
// The host jar an installed game carries beside its assets (share/dossier/java), as a class path entry; none
// in a build tree, whose jar the JVM start adds by itself.
std::vector<std::string> InstalledHostClassPath(const std::filesystem::path& assetsDir);
// The search of this process: `option` (may be empty), $DOSSIER_ASSETS, /proc/self/exe, DOSSIER_ASSETS_DIR.
AssetSearch RunningSearch(const std::filesystem::path& option);

}  // namespace app
