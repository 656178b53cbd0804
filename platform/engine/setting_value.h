// Float settings that arrive from outside (a stored record, a scenario, a caller's arithmetic): NaN means the
// setting's default and anything else, infinities included, is clamped to the setting's range, so no
// non-finite number reaches a volume, a slider, an image's fill or the clocks.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline float SettingValue(float value, float defaultValue, float low, float high) {
  return std::isnan(value) ? defaultValue : std::clamp(value, low, high);
}

}  // namespace engine
