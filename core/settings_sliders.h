// The four settings sliders that both the main menu's options and the mission's settings panel carry, shown
// at the values the record holds.
#pragma once

#include "core/save_state.h"
#include "platform/engine/handle.h"
#include "platform/engine/slider.h"

struct SettingsSliders {
  engine::Handle<engine::Slider> quality;
  engine::Handle<engine::Slider> music;
  engine::Handle<engine::Slider> sound;
  engine::Handle<engine::Slider> mouseSensitivity;
};

// Moves each slider that is there to its stored value without running its handlers: showing a setting
// neither saves nor applies it again.
void ShowStoredSettings(const SaveState& record, const SettingsSliders& sliders);
