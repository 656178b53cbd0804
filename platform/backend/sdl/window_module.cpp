// libdossier_window.so's entry point: the SDL backend behind the window interface.
#include "platform/backend/window_module.h"

#include "platform/backend/sdl/sdl_backend.h"

namespace {

std::unique_ptr<backend::WindowBackend> Open(const backend::WindowOptions& options, std::string& error) {
  return backend::sdl::SdlBackend::Create(options, error);
}

const backend::WindowModule kModule{backend::kWindowAbi, &Open};

}  // namespace

extern "C" __attribute__((visibility("default"))) const backend::WindowModule* DossierWindowModule() {
  return &kModule;
}
