// Finding the assets at run time, so an installed or copied game does not depend on the source tree it was
// built from.
#include "app/asset_location.h"

#include <cstdlib>
#include <system_error>

namespace app {
namespace {

// Finds the assets by testing an ordered list of folders for this file. RunningSearch collects the
// sources from the option, the environment and the process, AssetCandidates puts them in order,
// and LocateAssets takes the first that passes. The folder found also leads InstalledHostClassPath
// to the jar.
const std::filesystem::path kBuildList = std::filesystem::path("scenes") / "build.json";

bool HoldsBuildList(const std::filesystem::path& folder) {
  std::error_code ec;
  // With the error code, a folder that cannot be examined counts as not holding the list instead
  // of throwing.
  return std::filesystem::is_regular_file(folder / kBuildList, ec);
}

}  // namespace

std::vector<std::filesystem::path> AssetCandidates(const AssetSearch& search) {
  if (!search.chosen.empty()) return {search.chosen};
  std::vector<std::filesystem::path> out;
  if (!search.executable.empty()) {
    const auto dir = search.executable.parent_path();
    // For /usr/bin/dossier this gives /usr/share/dossier/assets. The ".." is removed from the text
    // alone, without looking at the disk.
    out.push_back((dir / DOSSIER_INSTALLED_ASSETS).lexically_normal());
    out.push_back(dir / "assets");
  }
  if (!search.builtIn.empty()) out.push_back(search.builtIn);
  return out;
}

std::optional<std::filesystem::path> LocateAssets(const AssetSearch& search, std::string& error) {
  const auto candidates = AssetCandidates(search);
  std::string tried;
  for (const auto& folder : candidates) {
    if (HoldsBuildList(folder)) return folder;
    tried += (tried.empty() ? "" : ", ") + folder.string();
  }
  error = "no assets folder holding " + kBuildList.string() + " (tried: " + (tried.empty() ? "none" : tried) +
          "); name one with --assets-dir DIR or DOSSIER_ASSETS";
  return std::nullopt;
}

std::vector<std::string> InstalledHostClassPath(const std::filesystem::path& assetsDir) {
  // From /usr/share/dossier/assets this leads to /usr/share/dossier/java/dossier-host.jar.
  const auto jar = assetsDir.parent_path() / "java" / "dossier-host.jar";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(jar, ec)) return {};
  return {jar.string()};
}

AssetSearch RunningSearch(const std::filesystem::path& option) {
  AssetSearch search;
  search.chosen = option;
  // The option wins over the variable, and a variable set to nothing counts as not given.
  if (const char* env = std::getenv("DOSSIER_ASSETS");
      search.chosen.empty() && env != nullptr && *env != '\0') {
    search.chosen = env;
  }
  std::error_code ec;
  // A relative choice is fixed against the current working directory, so a later change of
  // directory does not move it; if that fails it stays as given.
  if (auto absolute = std::filesystem::absolute(search.chosen, ec); !search.chosen.empty() && !ec) {
    search.chosen = absolute;
  }
  search.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty path makes AssetCandidates leave out both folders beside the binary.
  if (ec) search.executable.clear();
  search.builtIn = DOSSIER_ASSETS_DIR;
  return search;
}

}  // namespace app
