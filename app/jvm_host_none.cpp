// The desktop JVM host in a build without a desktop JVM (the Android library, where the runtime's own VM
// talks to the game through the host route): --host jvm is refused with a reason.
#include "app/jvm_host.h"

namespace app {

std::unique_ptr<JvmHost> JvmHost::Start(engine::Engine& /*engine*/, const Options& /*options*/,
                                        std::string& error) {
  error = "--host jvm: this build has no desktop JVM host";
  return nullptr;
}

JvmHost::~JvmHost() = default;

std::vector<std::string> JvmHost::TakeCalls() { return {}; }

}  // namespace app
