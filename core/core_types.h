// Registers the component types and the save record of the start-up, save and scene-flow subsystem, with the
// fields scene files set and the operations buttons and scenarios call.
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterCoreTypes(engine::TypeRegistry& registry);
