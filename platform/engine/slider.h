// A value between `minValue` and `maxValue`. Setting `value` clamps it (NaN counts as `minValue`, where a
// new slider starts) and tells the listeners when it changed.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  // A read-out such as hit points shows its bar in the warning colour below this share of its range; 0 never.
  float lowShare = 0;
  Event<float> onValueChanged;
  std::vector<PersistentCall> onValueChangedCalls;

  float value() const { return value_; }
  void set_value(float v);
  void SetValueWithoutNotify(float v) { value_ = Clamp(v); }
  float normalizedValue() const {
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
  }

  float value_ = 0;  // the scene's initial value; code goes through set_value

 private:
  float Clamp(float v) const;
};

}  // namespace engine
