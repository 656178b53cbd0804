// Type registrations of mission/.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterMissionTypes(engine::TypeRegistry& registry);
