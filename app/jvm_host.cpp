// The JVM host: start, message forwarding (host threads to the engine's queue) and the ad tag at start.
#include "app/jvm_host.h"

#include <exception>
#include <utility>

#include "app/asset_location.h"
#include "platform/android/desktop_host.h"
#include "platform/android/jvm.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace app {

std::unique_ptr<JvmHost> JvmHost::Start(engine::Engine& engine, const Options& options, std::string& error) {
  try {
    android::StartJvm({.classPath = InstalledHostClassPath(engine.assetsDir())});
  } catch (const std::exception& e) {
    error = std::string("cannot start the JVM host: ") + e.what();
    return nullptr;
  }
  android::DesktopHostConfig config;
  config.platformName = options.platform.empty() ? "VIVO" : options.platform;
  std::unique_ptr<JvmHost> host(new JvmHost(engine));
  try {
    android::ConfigureDesktopHost(config);
  } catch (const std::exception& e) {
    error = std::string("cannot configure the desktop host: ") + e.what();
    return nullptr;
  }
  if (options.adTag) {
    // The engine delivers only to an object that exists: send once the start-up scene has built the facade.
    host->sceneListener_ = engine.scenes().AddSceneLoadedListener(
        [facade = config.facadeObject, sent = false](const engine::SceneInfo&) mutable {
          if (std::exchange(sent, true)) return;
          android::PostHostMessage(facade, "SetAdTagToTrue", "");
        });
  }
  return host;
}

JvmHost::JvmHost(engine::Engine& engine) : engine_(engine), route_(engine) {}

JvmHost::~JvmHost() {
  if (sceneListener_ != 0) engine_.scenes().RemoveSceneLoadedListener(sceneListener_);
  try {
    android::ConfigureDesktopHost({.rewardAnswer = std::nullopt});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("desktop host not reset: ") + e.what());
  }
}

std::vector<std::string> JvmHost::TakeCalls() { return android::TakeHostCalls(); }

void JvmHost::Send(const std::string& object, const std::string& method, const std::string& text) {
  android::SendHostMessage(object, method, text);
}

}  // namespace app
