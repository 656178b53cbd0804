// A sphere collider; its radius grows with the largest axis of the object's scale.
#pragma once

#include "platform/physics/collider.h"

namespace physics {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  Shape ShapeFor(engine::Vec3 lossyScale) const override;
};

}  // namespace physics
