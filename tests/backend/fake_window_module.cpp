// Stand-ins for the window module: one from another build (its interface is "stale") and, with NO_ENTRY, a
// library that is no window module at all.
#include "platform/backend/window_module.h"

#ifndef NO_ENTRY
namespace {

std::unique_ptr<backend::WindowBackend> Open(const backend::WindowOptions&, std::string& error) {
  error = "the stale module was opened";
  return nullptr;
}

const backend::WindowModule kModule{backend::kWindowAbi, &Open};

}  // namespace

extern "C" __attribute__((visibility("default"))) const backend::WindowModule* DossierWindowModule() {
  return &kModule;
}
#else
extern "C" __attribute__((visibility("default"))) int NotTheWindowModule() { return 0; }
#endif
