// The world's one directional light: it travels along its object's forward (+Z), in `color` at
// `intensity` (1 is full). Without one, the renderer uses a light from above.
#pragma once

#include "platform/engine/component.h"

namespace engine {

class Light : public Component {
 public:
  Color color;
  float intensity = 1;
};

}  // namespace engine
