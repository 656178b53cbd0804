// A whole texture on the UI (a loaded illustration), tinted by `color`.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/texture.h"

namespace engine {

class RawImage : public Component {
 public:
  std::shared_ptr<Texture> texture;
  Color color;
};

}  // namespace engine
