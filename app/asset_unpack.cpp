// Copying the packaged assets out once per build; see asset_unpack.h.
#include "app/asset_unpack.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace app {
namespace {

// The stamp lies inside the target, so clearing the target removes it too. Until the final write
// no stamp exists, and an unfinished copy cannot pass for a finished one.
constexpr const char* kStampFile = ".dossier-assets-version";

struct AssetList {
  std::string version;
  std::vector<std::string> files;
};

// The prefix "version " is eight characters, so a first line of exactly that size carries an empty
// stamp and is refused. ReadStamp gives an empty string for a missing file, so an empty version
// would match an unfilled target.
std::optional<AssetList> ParseList(const std::string& text, std::string& error) {
  std::istringstream in(text);
  AssetList list;
  std::string line;
  if (!std::getline(in, line) || line.rfind("version ", 0) != 0 || line.size() == 8) {
    error = std::string(kAssetList) + " does not start with a version line";
    return std::nullopt;
  }
  list.version = line.substr(8);
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const std::filesystem::path relative(line);
    bool escapes = relative.is_absolute() || relative.has_root_name();
    // The test goes by path component: "a/../b" is refused although it would stay inside, while
    // "a..b" passes.
    for (const auto& part : relative) escapes = escapes || part == "..";
    if (escapes) {
      error = std::string(kAssetList) + " names a path outside the assets: " + line;
      return std::nullopt;
    }
    list.files.push_back(line);
  }
  return list;
}

std::string ReadStamp(const std::filesystem::path& target) {
  std::ifstream in(target / kStampFile, std::ios::binary);
  std::string stamp;
  std::getline(in, stamp);
  return stamp;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  std::error_code ec;
  // The error code is not read: a folder that could not be made shows up as a failed open of the
  // file below.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the stream is tested only afterwards; a full disk may not show
  // before that.
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool UnpackAssets(const PackagedReader& read, const std::filesystem::path& target, std::string& error) {
  const auto listText = read(kAssetList);
  if (!listText) {
    error = std::string("the package has no ") + kAssetList;
    return false;
  }
  const auto list = ParseList(*listText, error);
  if (!list) return false;
  if (ReadStamp(target) == list->version) return true;

  // An older build's files go first: a file the new list no longer names must not linger.
  std::error_code ec;
  // A target that does not exist yet is no error here, and WriteFile makes the folders again as it
  // goes.
  std::filesystem::remove_all(target, ec);
  if (ec) {
    error = "cannot clear " + target.string() + ": " + ec.message();
    return false;
  }
  for (const auto& relative : list->files) {
    const auto bytes = read(relative);
    if (!bytes) {
      error = "the package lacks " + relative;
      return false;
    }
    if (!WriteFile(target / relative, *bytes, error)) return false;
  }
  return WriteFile(target / kStampFile, list->version + "\n", error);
}

}  // namespace app
