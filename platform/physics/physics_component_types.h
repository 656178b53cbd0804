// Registers the engine-side physics components (colliders, Rigidbody) with their scene fields.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace physics {

void RegisterPhysicsTypes(engine::TypeRegistry& registry);

}  // namespace physics
