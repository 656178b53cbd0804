// The one place that knows every subsystem of the game: registers their component types and plugs their parts
// of the scenario driver in. Subsystems offer Register*Types functions; this file calls them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace app {

struct ScenarioHooks;
void RegisterGameTypes(engine::TypeRegistry& registry);
void AddGameHooks(ScenarioHooks& hooks);

}  // namespace app
