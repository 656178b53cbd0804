// The window module's one entry point (libdossier_window.so exports DossierWindowModule). The module and the
// executable must agree on every type that crosses it, so each carries `kWindowAbi`, a digest of the
// backend headers and the compiler the build used, and a module from another build is refused.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/window_backend.h"

#ifndef DOSSIER_WINDOW_ABI
#error "DOSSIER_WINDOW_ABI comes from platform/backend/CMakeLists.txt"
#endif

namespace backend {

inline constexpr const char* kWindowAbi = DOSSIER_WINDOW_ABI;
inline constexpr const char* kWindowModuleFile = "libdossier_window.so";
inline constexpr const char* kWindowModuleEntry = "DossierWindowModule";

// `abi` stays the first member whatever else changes, so any build can read another's and refuse it.
struct WindowModule {
  const char* abi;
  // Null with `error` set when there is no display or no usable GL context.
  std::unique_ptr<WindowBackend> (*open)(const WindowOptions& options, std::string& error);
};

}  // namespace backend

extern "C" const backend::WindowModule* DossierWindowModule();
