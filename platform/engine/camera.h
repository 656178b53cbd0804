// The eye the world is drawn from: a perspective of `fieldOfView` degrees (vertical) between the `near` and
// `far` planes, looking along its object's forward (+Z). Where no mesh is drawn, the sky colour shows. The
// camera on the object tagged "MainCamera" wins over others.
#pragma once

#include "platform/engine/component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float near = 0.05f;
  float far = 500;
  Color skyColor{0.45f, 0.6f, 0.8f, 1};
};

}  // namespace engine
