/*
 * Sizes the sphere by the largest scale axis, sign ignored, and never below a 1e-4 radius.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace physics {

Shape SphereCollider::ShapeFor(engine::Vec3 lossyScale) const {
  // Scale (1, -3, 2) turns radius 0.5 into 1.5.
  const float scale = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
  return Shape::Sphere(std::max(radius * scale, 1e-4f));
}

}  // namespace physics
