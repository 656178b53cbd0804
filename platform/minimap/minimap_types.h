// Registers the minimap package's component types.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace minimap {

void RegisterMinimapTypes(engine::TypeRegistry& registry);

}  // namespace minimap
