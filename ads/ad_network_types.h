// Registers the two ad-network flag holders with the engine: their scene fields and their operations.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterAdNetworkTypes(engine::TypeRegistry& registry);
