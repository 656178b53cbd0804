// Registers the ad layer's extras with the engine: the privacy overlay, the illustration loader and its tint,
// the mediation SDK manager and the cross-promotion button (scene fields, operations for controls and
// scenarios).
#pragma once

namespace engine {
class TypeRegistry;
}

void RegisterAdExtraTypes(engine::TypeRegistry& registry);
