// A scroll position (0 to 1; NaN counts as 0) and the visible fraction (`size`) of a scrolled list.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {

class Scrollbar : public Component {
 public:
  float size = 0.2f;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void set_value(float v);

  float value_ = 0;
};

}  // namespace engine
