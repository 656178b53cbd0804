// The window module found beside the executable and loaded with dlopen. It is never unloaded: the backend's
// code lives in it, and SDL keeps its own threads and exit handlers until the process ends.
#include "platform/backend/window_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

#include "platform/backend/window_module.h"

namespace backend {
namespace {

std::string LastDlError() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown error";
}

}  // namespace

std::vector<std::filesystem::path> WindowModuleCandidates(const std::filesystem::path& executable,
                                                          const std::filesystem::path& installed) {
  std::vector<std::filesystem::path> out;
  if (!executable.empty()) {
    const auto dir = executable.parent_path();
    out.push_back((dir / installed / kWindowModuleFile).lexically_normal());
    out.push_back(dir / kWindowModuleFile);
  }
  return out;
}

std::unique_ptr<WindowBackend> OpenWindowFrom(const std::filesystem::path& module,
                                              const WindowOptions& options, std::string& error) {
  // RTLD_NOW: a missing library or symbol is reported here, not as a crash in the first frame.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = "cannot load the window module " + module.string() + ": " + LastDlError();
    return nullptr;
  }
  dlerror();
  auto* entry = reinterpret_cast<decltype(&DossierWindowModule)>(dlsym(handle, kWindowModuleEntry));
  if (entry == nullptr) {
    error = module.string() + " is no window module (" + LastDlError() + ")";
    return nullptr;
  }
  const WindowModule* table = entry();
  if (table == nullptr || table->abi == nullptr || std::strcmp(table->abi, kWindowAbi) != 0) {
    error = "the window module " + module.string() + " comes from another build of the game (its interface " +
            (table != nullptr && table->abi != nullptr ? table->abi : "unknown") + ", this game's " +
            kWindowAbi + "); build or install both together";
    return nullptr;
  }
  return table->open(options, error);
}

std::unique_ptr<WindowBackend> OpenWindow(const WindowOptions& options, std::string& error) {
  std::error_code ec;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) executable.clear();
  const auto candidates =
      WindowModuleCandidates(executable, DOSSIER_INSTALLED_WINDOW_DIR);
  std::string tried;
  for (const auto& module : candidates) {
    if (std::filesystem::is_regular_file(module, ec)) return OpenWindowFrom(module, options, error);
    tried += (tried.empty() ? "" : ", ") + module.string();
  }
  error = std::string("no window module ") + kWindowModuleFile +
          " (tried: " + (tried.empty() ? "none" : tried) + ")";
  return nullptr;
}

}  // namespace backend
