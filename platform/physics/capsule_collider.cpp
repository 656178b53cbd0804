#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace physics {

Shape CapsuleCollider::ShapeFor(engine::Vec3 lossyScale) const {
  const float r = std::max(radius * std::max(std::abs(lossyScale.x), std::abs(lossyScale.z)), 1e-4f);
  // A capsule shorter than its two caps is a sphere.
  return Shape::Capsule(r, std::max(height * std::abs(lossyScale.y), 2.0f * r));
}

}  // namespace physics
