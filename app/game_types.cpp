#include "app/game_types.h"

#include "app/scenario.h"
#include "platform/engine/type_registry.h"

namespace app {

void RegisterGameTypes(engine::TypeRegistry& registry) { (void)registry; }

void AddGameHooks(ScenarioHooks& hooks) { (void)hooks; }

}  // namespace app
