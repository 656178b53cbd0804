// The root of a UI tree; canvases draw in order of `sortingOrder`, over the 3D world.
#pragma once

#include "platform/engine/component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

}  // namespace engine
