// The window backend linked into the program itself (Android, where SDL's activity has loaded SDL already).
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/window_loader.h"

namespace backend {

std::unique_ptr<WindowBackend> OpenWindow(const WindowOptions& options, std::string& error) {
  return sdl::SdlBackend::Create(options, error);
}

}  // namespace backend
