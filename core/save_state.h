// The player's whole progress and settings: one plain record, owned by the save manager and stored as XML.
// Field order is the element order of the stored text, so it must not change.
#pragma once

#include <cstdint>

struct SaveState {
  std::int32_t gold = 0;
  std::int32_t levelUnlocked = 0;  // bit i: mission i is unlocked
  std::int32_t weaponOwned = 0;    // bit i: shop weapon i is owned
  std::int32_t currentWeapon = 0;
  std::int32_t currentMap = 0;
  float mouseSensitivity = 2.0f;
  std::int32_t currentLevel = 0;  // the mission the mission scene plays
  bool oneTime = true;            // first start: the main menu drops to the lowest quality once
  bool isTutorialWatched = false;
  float quality = 0.0f;  // slider value; its integer part is the quality level
  float musicLevel = 1.0f;
  float soundLevel = 1.0f;
};
