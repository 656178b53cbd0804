// A box collider: `size` is the full edge lengths in the object's local units.
#pragma once

#include "platform/physics/collider.h"

namespace physics {

class BoxCollider : public Collider {
 public:
  engine::Vec3 size{1, 1, 1};
  Shape ShapeFor(engine::Vec3 lossyScale) const override;
};

}  // namespace physics
