// The general reader of the stored save text: any XML layout, in one pass with no document built, keeping
// every rule of what loads and what does not. Helper::Deserialize hands it every text that is not exactly in
// the written form.
#pragma once

#include <optional>
#include <string_view>

#include "core/save_state.h"

class StoredFormReader {
 public:
  StoredFormReader() = delete;

  // nullopt when the text is not a readable SaveState (foreign, damaged, truncated, a value out of range).
  // Fields the text leaves out keep their new-record values; a repeated element counts only the first time.
  static std::optional<SaveState> Read(std::string_view text);
};
