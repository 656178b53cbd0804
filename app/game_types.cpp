#include "app/game_types.h"

#include "ads/ad_network_types.h"
#include "ads/facade_types.h"
#include "app/scenario.h"
#include "core/core_types.h"
#include "platform/engine/type_registry.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterAdNetworkTypes(registry);
  RegisterFacadeTypes(registry);
}

void AddGameHooks(ScenarioHooks& hooks) { (void)hooks; }

}  // namespace app
