// The record the save benchmarks use: every field away from its new-record value, as after a few missions.
#pragma once

#include "core/save_state.h"

inline SaveState PlayedRecord() {
  SaveState state;
  state.gold = 123400;
  state.levelUnlocked = 0xFFFF;
  state.weaponOwned = 0x1F;
  state.currentWeapon = 4;
  state.currentMap = 2;
  state.mouseSensitivity = 3.7f;
  state.currentLevel = 11;
  state.oneTime = false;
  state.quality = 2.4f;
  state.musicLevel = 0.35f;
  state.soundLevel = 0.8f;
  return state;
}
