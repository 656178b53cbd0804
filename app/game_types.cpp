/*
 * Gathers the subsystems' type registrations into one call on the engine's registry, and adds the
 * hook that lets a scenario kill NPCs. Game calls the first while it is being created and the
 * second each time it hands out hooks.
 */
#include "app/game_types.h"

#include "ads/ad_extra_types.h"
#include "ads/ad_module_manager.h"
#include "ads/ad_network_types.h"
#include "ads/facade_types.h"
#include "app/scenario.h"
#include "core/core_types.h"
#include "menus/menu_types.h"
#include "mission/mission_types.h"
#include "platform/engine/type_registry.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/kit_types.h"
#include "platform/minimap/minimap_types.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterAdNetworkTypes(registry);
  RegisterFacadeTypes(registry);
  RegisterAdModuleTypes(registry);
  RegisterMenuTypes(registry);
  RegisterAdExtraTypes(registry);
  kit::RegisterKitTypes(registry);
  minimap::RegisterMinimapTypes(registry);
  RegisterMissionTypes(registry);
}

void AddGameHooks(ScenarioHooks& hooks) {
  // Only a negative result is a failure: a call that returns 0 still succeeds.
  hooks.killNpcs = [](engine::Engine& engine, bool byPlayer, std::string& error) {
    return kit::KillNpcs(engine, byPlayer, error) >= 0;
  };
}

}  // namespace app
