// The pugixml-based serializer the stored form's own one is measured against (bench/serializer_bench.cpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/save_state.h"

namespace reference {

std::string Serialize(const SaveState& toSerialize);
std::optional<SaveState> Deserialize(std::string_view toDeserialize);

}  // namespace reference
