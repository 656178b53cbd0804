// Collide-and-slide for a capsule among fixed obstacles: the move stops a skin short of what it meets and
// continues along the surfaces it touches. Knows nothing of bodies; the world gathers the obstacles.
#pragma once

#include <span>

#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"
#include "platform/physics/shape_geometry.h"

namespace physics {

// The gap a moved capsule keeps from what blocks it, so the next move starts outside every obstacle.
inline constexpr float kCapsuleSkin = 0.01f;

CapsuleMove SlideCapsule(const geometry::Solid& capsule, glm::vec3 desiredDelta,
                         std::span<const geometry::Solid> obstacles, const CapsuleMoveOptions& options);

}  // namespace physics
