// Opening the window backend. In the desktop build it lives in a module of its own (libdossier_window.so,
// linking SDL2, its mixer and font libraries and GL), loaded only here, so a headless start, --help and the
// demo load none of them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/window_backend.h"

namespace backend {

// Where the module is looked for, in order: the installed library folder as seen from the executable's
// folder (`installed`, relative to it), then the executable's own folder (the build tree, a portable copy).
// Only folders tied to the executable: code is never loaded from a path another user could have created.
std::vector<std::filesystem::path> WindowModuleCandidates(const std::filesystem::path& executable,
                                                          const std::filesystem::path& installed);

// The window from the module at `module`; null with `error` naming the module and what failed (it cannot be
// loaded, is no window module, comes from another build, or there is no display).
std::unique_ptr<WindowBackend> OpenWindowFrom(const std::filesystem::path& module,
                                              const WindowOptions& options, std::string& error);

// The window from the first candidate module there is for this process.
std::unique_ptr<WindowBackend> OpenWindow(const WindowOptions& options, std::string& error);

}  // namespace backend
