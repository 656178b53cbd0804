// The yardstick the stored-form benchmark compares against: the save record's serializer as it was built on
// pugixml's document model (a whole document built to write, a whole document parsed to read), the way a
// general XML object serializer works. Kept as it was, value code included, so its cost stays the measure;
// core/helper.cpp writes the same bytes and accepts the same texts without a document.
#include "bench/reference_serializer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <variant>

namespace {

struct Field {
  const char* name;
  std::variant<std::int32_t SaveState::*, float SaveState::*, bool SaveState::*> member;
};

// Element order of the stored text.
constexpr std::array<Field, 12> kFields = {{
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

constexpr std::string_view kRootName = "SaveState";

// ---- Writing ----

std::string IntText(std::int32_t value) {
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Shortest digits that read back the same float, without sign or point, and the decimal exponent of the
// first.
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal ShortestDecimal(float magnitude) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
  std::string_view sci(buffer, result.ptr);  // e.g. "1.2345679e+08"
  const std::size_t e = sci.find('e');
  Decimal decimal{std::string(sci.substr(0, e)), 0};
  if (decimal.digits.size() > 1) decimal.digits.erase(1, 1);  // the point after the first digit
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), decimal.exponent);
  return decimal;
}

std::string FixedText(const Decimal& d) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  if (d.exponent + 1 >= count)
    return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - count), '0');
  const auto point = static_cast<std::size_t>(d.exponent) + 1;
  return d.digits.substr(0, point) + "." + d.digits.substr(point);
}

std::string ScientificText(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  text += d.exponent < 0 ? "E-" : "E+";
  const int magnitude = std::abs(d.exponent);
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

// Fixed notation while the exponent lies in (-5, max(digit count, 7)), so 160 stays "160" and 12345678 stays
// whole, while 1e7 becomes "1E+07" and 1e-5 "1E-05".
std::string FiniteFloatText(float value) {
  constexpr int kFixedIntegerDigits = 7;
  const Decimal d = ShortestDecimal(std::fabs(value));
  const int count = static_cast<int>(d.digits.size());
  const bool fixed = d.exponent > -5 && d.exponent < std::max(count, kFixedIntegerDigits);
  return (std::signbit(value) ? "-" : "") + (fixed ? FixedText(d) : ScientificText(d));
}

std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
  return FiniteFloatText(value);
}

std::string ValueText(const SaveState& state, const Field& field) {
  return std::visit(
      [&state](auto member) -> std::string {
        const auto& value = state.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          return value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, float>) {
          return FloatText(value);
        } else {
          return IntText(value);
        }
      },
      field.member);
}

// pugixml always ends the document with a line feed; the stored text has none after the root.
class TextWriter : public pugi::xml_writer {
 public:
  void write(const void* data, std::size_t size) override {
    text_.append(static_cast<const char*>(data), size);
  }
  std::string Take() {
    if (!text_.empty() && text_.back() == '\n') text_.pop_back();
    return std::move(text_);
  }

 private:
  std::string text_;
};

// ---- Reading ----

std::string_view TrimXmlSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::int32_t> ParseInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  }
  std::int32_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// Decimal exponent of the leading significant digit of an unsigned decimal already checked for shape, or 0
// for a zero mantissa. Only its sign matters: it tells an overflow from an underflow when both read as out of
// range.
long LeadingExponent(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::size_t mark = text.find_first_of("eE");
  const std::size_t integerEnd = std::min(point, mark);
  long lead = 0;
  bool found = false;
  for (std::size_t i = 0; i < integerEnd && !found; ++i) {
    if (text[i] != '0') {
      lead = static_cast<long>(integerEnd - i) - 1;
      found = true;
    }
  }
  for (std::size_t i = point + 1; point != std::string_view::npos && i < mark && i < text.size() && !found;
       ++i) {
    if (text[i] != '0') {
      lead = -static_cast<long>(i - point);
      found = true;
    }
  }
  if (!found) return 0;
  long exponent = 0;
  if (mark != std::string_view::npos) {
    std::size_t at = mark + 1;
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-') ++at;
    for (; at < text.size() && exponent < 1'000'000; ++at) exponent = exponent * 10 + (text[at] - '0');
    if (negative) exponent = -exponent;
  }
  return lead + exponent;
}

// digits[.digits] or .digits, then an optional exponent; nothing else (no "inf", "nan", hex or comma).
bool IsDecimal(std::string_view text) {
  std::size_t at = SkipDigits(text, 0);
  bool mantissa = at > 0;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction = SkipDigits(text, at + 1);
    mantissa = mantissa || fraction > at + 1;
    at = fraction;
  }
  if (!mantissa) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentEnd = SkipDigits(text, at);
    if (exponentEnd == at) return false;
    at = exponentEnd;
  }
  return at == text.size();
}

std::optional<float> ParseFloat(std::string_view text) {
  if (text == "INF") return INFINITY;
  if (text == "-INF") return -INFINITY;
  if (text == "NaN") return NAN;
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!IsDecimal(text)) return std::nullopt;
  float value = 0.0f;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small reads as zero; too large is not a record.
    if (LeadingExponent(text) >= 0) return std::nullopt;
    value = 0.0f;
  } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

bool ReadValue(SaveState& state, const Field& field, std::string_view text) {
  return std::visit(
      [&state, text](auto member) {
        auto& value = state.*member;
        using T = std::decay_t<decltype(value)>;
        std::optional<T> parsed;
        if constexpr (std::is_same_v<T, bool>) {
          parsed = ParseBool(text);
        } else if constexpr (std::is_same_v<T, float>) {
          parsed = ParseFloat(text);
        } else {
          parsed = ParseInt(text);
        }
        if (parsed) value = *parsed;
        return parsed.has_value();
      },
      field.member);
}

// Text and CDATA only; any markup inside a value (a child element, a comment) makes it unreadable.
std::optional<std::string> ElementText(pugi::xml_node element) {
  std::string text;
  for (pugi::xml_node part : element.children()) {
    if (part.type() != pugi::node_pcdata && part.type() != pugi::node_cdata) return std::nullopt;
    text += part.value();
  }
  return text;
}

bool HasNamespace(pugi::xml_node element) {
  const char* ns = element.attribute("xmlns").value();
  return ns[0] != '\0';
}

// A declaration is only one when it opens the text (a byte-order mark aside).
bool DeclarationMisplaced(const pugi::xml_document& doc, std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const bool opensText = text.starts_with("<?xml");
  for (pugi::xml_node node : doc.children()) {
    if (node.type() == pugi::node_declaration && (node != doc.first_child() || !opensText)) return true;
  }
  return false;
}

const Field* FindField(std::string_view name) {
  for (const Field& field : kFields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

}  // namespace

namespace reference {

std::string Serialize(const SaveState& toSerialize) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-16";
  pugi::xml_node root = doc.append_child(kRootName.data());
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  for (const Field& field : kFields) {
    root.append_child(field.name)
        .append_child(pugi::node_pcdata)
        .set_value(ValueText(toSerialize, field).c_str());
  }
  TextWriter writer;
  doc.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return writer.Take();
}

std::optional<SaveState> Deserialize(std::string_view toDeserialize) {
  // Comments and processing instructions are kept so that one inside a value can be refused. The buffer is
  // read as UTF-8 whatever the declaration names: it is a string, not the bytes of a file.
  constexpr unsigned kOptions =
      pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
  pugi::xml_document doc;
  if (!doc.load_buffer(toDeserialize.data(), toDeserialize.size(), kOptions, pugi::encoding_utf8)) {
    return std::nullopt;
  }
  if (DeclarationMisplaced(doc, toDeserialize)) return std::nullopt;
  pugi::xml_node root = doc.document_element();
  if (root.name() != kRootName || HasNamespace(root)) return std::nullopt;

  SaveState state;
  std::array<bool, kFields.size()> seen{};
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element || HasNamespace(child)) continue;
    const Field* field = FindField(child.name());
    if (field == nullptr) continue;
    bool& fieldSeen = seen[static_cast<std::size_t>(field - kFields.data())];
    if (fieldSeen) continue;  // a repeat is skipped unread, like any unknown element
    fieldSeen = true;
    const std::optional<std::string> text = ElementText(child);
    if (!text || !ReadValue(state, *field, TrimXmlSpace(*text))) return std::nullopt;
  }
  return state;
}

}  // namespace reference
