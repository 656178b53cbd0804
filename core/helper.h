// Turns the save record into the XML text kept under "save" and back. The text matches, byte for byte, what
// the game has always stored, so saves written by earlier versions keep loading.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/save_state.h"

class Helper {
 public:
  Helper() = delete;

  // Indented XML, "\n" line ends, no line end after the root; floats in their shortest round-trip spelling.
  static std::string Serialize(const SaveState& toSerialize);

  // nullopt when the text is not a readable SaveState (foreign, damaged, truncated, a value out of range).
  // Fields the text leaves out keep their new-record values; a repeated element counts only the first time.
  static std::optional<SaveState> Deserialize(std::string_view toDeserialize);
};
