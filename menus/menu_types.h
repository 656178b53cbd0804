// Registers the component types of the front-end menus with the fields scene files set, the operations
// buttons and scenarios call, and read-only views of their private state for the scenario driver.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterMenuTypes(engine::TypeRegistry& registry);
