// Shared by the save tests: the exact text a first start stores, and a field-by-field record comparison that
// tells floats apart by their bits (so -0 and NaN count).
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/save_state.h"

// What a first start stores: fields 0, 0, 0, 0, 0, 2, 0, true, false, 0, 1, 1.
inline constexpr char kFirstStartText[] =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
    "<SaveState xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "  <gold>0</gold>\n"
    "  <levelUnlocked>0</levelUnlocked>\n"
    "  <weaponOwned>0</weaponOwned>\n"
    "  <currentWeapon>0</currentWeapon>\n"
    "  <currentMap>0</currentMap>\n"
    "  <mouseSensitivity>2</mouseSensitivity>\n"
    "  <currentLevel>0</currentLevel>\n"
    "  <oneTime>true</oneTime>\n"
    "  <isTutorialWatched>false</isTutorialWatched>\n"
    "  <quality>0</quality>\n"
    "  <musicLevel>1</musicLevel>\n"
    "  <soundLevel>1</soundLevel>\n"
    "</SaveState>";

// Any NaN equals any other, whatever its bits. Everything else must match bit for bit, so 0
// (0x00000000) and -0 (0x80000000) differ although == calls them equal. There is no tolerance: a
// value that comes back from its text one step off fails.
inline testing::AssertionResult SameFloat(float actual, float expected) {
  if (std::isnan(actual) && std::isnan(expected)) return testing::AssertionSuccess();
  if (std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << actual << " (bits " << std::hex
                                     << std::bit_cast<std::uint32_t>(actual) << ") instead of " << expected
                                     << " (bits " << std::bit_cast<std::uint32_t>(expected) << ")";
}

// Uses EXPECT throughout, so one call reports all differing fields and the calling test goes on.
// Whole numbers and booleans compare directly, floats through SameFloat, whose failures also name
// the field. The label tells which table row or step failed. A field added to SaveState needs a
// line here, or its differences pass unnoticed, and if it is stored it needs an element in
// kFirstStartText as well.
inline void ExpectSameRecord(const SaveState& actual, const SaveState& expected, const std::string& label) {
  EXPECT_EQ(actual.gold, expected.gold) << label;
  EXPECT_EQ(actual.levelUnlocked, expected.levelUnlocked) << label;
  EXPECT_EQ(actual.weaponOwned, expected.weaponOwned) << label;
  EXPECT_EQ(actual.currentWeapon, expected.currentWeapon) << label;
  EXPECT_EQ(actual.currentMap, expected.currentMap) << label;
  EXPECT_TRUE(SameFloat(actual.mouseSensitivity, expected.mouseSensitivity)) << label << ": mouseSensitivity";
  EXPECT_EQ(actual.currentLevel, expected.currentLevel) << label;
  EXPECT_EQ(actual.oneTime, expected.oneTime) << label;
  EXPECT_EQ(actual.isTutorialWatched, expected.isTutorialWatched) << label;
  EXPECT_TRUE(SameFloat(actual.quality, expected.quality)) << label << ": quality";
  EXPECT_TRUE(SameFloat(actual.musicLevel, expected.musicLevel)) << label << ": musicLevel";
  EXPECT_TRUE(SameFloat(actual.soundLevel, expected.soundLevel)) << label << ": soundLevel";
}
