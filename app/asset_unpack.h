// The Android library's assets: the APK packs them, the engine reads files, so the first start of each
// build copies them out of the package into the app's files folder. The package carries a list,
// dossier-assets.txt ("version STAMP" on its first line, then one relative path a line), written at build
// time by cmake/stage_apk_assets.cmake.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app {

inline constexpr const char* kAssetList = "dossier-assets.txt";

// The bytes of one packaged file by its path relative to the package's assets; nullopt when unreadable.
using PackagedReader = std::function<std::optional<std::string>(const std::string& relative)>;

// Makes `target` hold the packaged assets of the list's version. Does nothing when it already does; else
// empties `target` and copies every listed file, then writes the stamp last, so a copy cut short is redone
// at the next start. False, with `error`, when the list or a file cannot be read or written, or when a
// listed path would leave `target`.
bool UnpackAssets(const PackagedReader& read, const std::filesystem::path& target, std::string& error);

}  // namespace app
