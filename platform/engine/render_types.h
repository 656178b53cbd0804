// Registers the world-drawing components (MeshRenderer, Camera, Light) with their fields.
#pragma once

namespace engine {

class TypeRegistry;
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
