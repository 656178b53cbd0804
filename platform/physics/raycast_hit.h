// What engine-side physics queries take and return: a ray's filter by layer bits, triggers and the shooter's
// own object tree, and a hit named by game object and collider.
#pragma once

#include <cstdint>

#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace engine {
class GameObject;
}

namespace physics {

class Collider;

// The bit of layer number `layer` (0 to 31), as colliders' `layer` fields name them.
constexpr uint32_t LayerBit(int layer) { return 1u << (static_cast<uint32_t>(layer) & 31u); }

struct RayQuery {
  uint32_t mask = kAllLayers;  // layer bits the ray sees
  bool includeTriggers = false;
  // Colliders on this object or below it are passed through (the shooter's own body and hit zones).
  const engine::GameObject* ignoreRoot = nullptr;
};

struct RaycastHit {
  engine::GameObject* gameObject = nullptr;  // the collider's object
  Collider* collider = nullptr;
  engine::Vec3 point{0, 0, 0};
  engine::Vec3 normal{0, 0, 0};
  float distance = 0;
};

}  // namespace physics
