/*
 * Halves the scaled edges: 2 at scale -3 gives 3, 0 gives 1e-4.
 */
#include "platform/physics/box_collider.h"

#include <glm/common.hpp>

namespace physics {

Shape BoxCollider::ShapeFor(engine::Vec3 lossyScale) const {
  return Shape::Box(glm::max(glm::abs(size * lossyScale) * 0.5f, glm::vec3(1e-4f)));
}

}  // namespace physics
