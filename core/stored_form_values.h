// The save record's elements in stored order and the spellings of their values, shared by Helper's writer
// and its reader of the written form and by the general reader. Value spellings follow the XML Schema forms
// the stored texts have always used; reading is as lenient as the original reader was, and no more.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "core/save_state.h"

namespace stored_form {

struct Field {
  std::string_view name;
  std::variant<std::int32_t SaveState::*, float SaveState::*, bool SaveState::*> member;
};

// Element order of the stored text.
inline constexpr std::array<Field, 12> kFields = {{
    {"gold", &SaveState::gold},
    {"levelUnlocked", &SaveState::levelUnlocked},
    {"weaponOwned", &SaveState::weaponOwned},
    {"currentWeapon", &SaveState::currentWeapon},
    {"currentMap", &SaveState::currentMap},
    {"mouseSensitivity", &SaveState::mouseSensitivity},
    {"currentLevel", &SaveState::currentLevel},
    {"oneTime", &SaveState::oneTime},
    {"isTutorialWatched", &SaveState::isTutorialWatched},
    {"quality", &SaveState::quality},
    {"musicLevel", &SaveState::musicLevel},
    {"soundLevel", &SaveState::soundLevel},
}};

// std::visit by a switch, so each field type's code is inlined rather than called through a table.
template <typename Fn>
auto VisitMember(const Field& field, Fn&& fn) {
  switch (field.member.index()) {
    case 0:
      return fn(*std::get_if<0>(&field.member));
    case 1:
      return fn(*std::get_if<1>(&field.member));
    default:
      return fn(*std::get_if<2>(&field.member));
  }
}

// Up to 1e7, exact as floats, as is every integer of seven digits.
inline constexpr std::array<float, 8> kFloatPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};

inline bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `text` without the XML white space around it.
std::string_view TrimXmlSpace(std::string_view text);

// The whole text as a value of each kind, or nullopt when it is not one.
// int: an optional sign, then decimal digits (leading zeros allowed), within 32 bits.
std::optional<std::int32_t> ParseInt(std::string_view text);
// bool: "true", "false", "1" or "0".
std::optional<bool> ParseBool(std::string_view text);
// float: a decimal with an optional sign and exponent, "INF", "-INF" or "NaN"; too small reads as zero,
// too large is none.
std::optional<float> ParseFloat(std::string_view text);

// A decimal of up to seven digits, a point among them and no exponent, read from `p` up to the first
// character that is not part of one: both the digits and the power of ten are exact floats, so one division
// rounds it correctly. Returns where it ends, or null for anything longer, or without a digit. (An end and
// an out value rather than an optional: an optional float comes back through memory and stalls the caller.)
[[gnu::always_inline]] inline const char* ReadShortDecimal(const char* p, const char* end, float& value) {
  const char* start = p;
  std::uint32_t digits = 0;  // may wrap past seven digits, which are refused anyway
  while (p < end && IsDigit(*p)) digits = digits * 10 + static_cast<std::uint32_t>(*p++ - '0');
  const long whole = p - start;
  long places = 0;
  if (p < end && *p == '.') {
    const char* fraction = ++p;
    while (p < end && IsDigit(*p)) digits = digits * 10 + static_cast<std::uint32_t>(*p++ - '0');
    places = p - fraction;
  }
  if (whole + places == 0 || whole + places > 7) return nullptr;
  value = static_cast<float>(digits) / kFloatPowersOfTen[static_cast<std::size_t>(places)];
  return p;
}

}  // namespace stored_form
