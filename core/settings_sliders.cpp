/*
 * Pairs each settings slider with its record field, then moves those present in one loop.
 */
#include "core/settings_sliders.h"

#include <utility>

void ShowStoredSettings(const SaveState& record, const SettingsSliders& sliders) {
  // Handles are held by reference, so `sliders` must outlive this table.
  const std::pair<const engine::Handle<engine::Slider>&, float> shown[] = {
      {sliders.quality, record.quality},
      {sliders.music, record.musicLevel},
      {sliders.sound, record.soundLevel},
      {sliders.mouseSensitivity, record.mouseSensitivity}};
  for (const auto& [slider, value] : shown) {
    if (slider) slider->SetValueWithoutNotify(value);
  }
}
