// An upright capsule collider (along the object's Y axis): `height` is end to end, caps included. Scale
// stretches the height by Y and the radius by the larger of X and Z.
#pragma once

#include "platform/physics/collider.h"

namespace physics {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  Shape ShapeFor(engine::Vec3 lossyScale) const override;
};

}  // namespace physics
