// Registers the kit's component types (and the physics components it builds on) with their scene fields and
// operations.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace kit {

void RegisterKitTypes(engine::TypeRegistry& registry);

}  // namespace kit
