// The Android library's entry. SDL's activity loads libSDL2.so and libmain.so (this library; JNI_OnLoad in
// platform/android has handed the bridge the app's VM by then) and calls SDL_main on its game thread. It
// unpacks the APK's assets into the app's files folder, then runs the desktop's main with that folder as
// the data folder, so the preference store lives there too. Built only with DOSSIER_ANDROID.
#include <SDL.h>
#include <SDL_system.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/asset_unpack.h"

// app/main.cpp's main, renamed for this library (see cmake/DossierAndroid.cmake).
int DossierMain(int argc, char** argv);

namespace {

// SDL serves a relative path from the APK's assets (through the asset manager), after trying the same path
// under the files folder: the copy goes to <files>/assets, never to <files>, so it cannot hide a packaged file.
std::optional<std::string> ReadPackaged(const std::string& relative) {
  size_t size = 0;
  void* data = SDL_LoadFile(relative.c_str(), &size);
  if (data == nullptr) return std::nullopt;
  std::string bytes(static_cast<const char*>(data), size);
  SDL_free(data);
  return bytes;
}

}  // namespace

extern "C" int SDL_main(int argc, char* argv[]) {
  const char* files = SDL_AndroidGetInternalStoragePath();
  if (files == nullptr) {
    SDL_Log("dossier: no files folder: %s", SDL_GetError());
    return 1;
  }
  const std::filesystem::path dataDir(files);
  const std::filesystem::path assetsDir = dataDir / "assets";
  std::string error;
  if (!app::UnpackAssets(ReadPackaged, assetsDir, error)) {
    SDL_Log("dossier: cannot unpack the assets: %s", error.c_str());
    return 1;
  }
  std::vector<std::string> args{argc > 0 ? argv[0] : "dossier", "--data-dir", dataDir.string(),
                                "--assets-dir", assetsDir.string()};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  std::vector<char*> raw;
  for (auto& arg : args) raw.push_back(arg.data());
  raw.push_back(nullptr);
  return DossierMain(static_cast<int>(args.size()), raw.data());
}
