// Registers the ad facade, the store-platform switch and the unlock button with the engine: scene fields,
// operations for buttons and scenarios, and the facade's host message targets.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterFacadeTypes(engine::TypeRegistry& registry);
