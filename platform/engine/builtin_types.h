// Registers the engine's own component types (UI, audio) with their fields and operations.
#pragma once

namespace engine {

class TypeRegistry;
void RegisterBuiltinTypes(TypeRegistry& registry);

}  // namespace engine
