// Value spellings of the stored save text; see stored_form_values.h.
#include "core/stored_form_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace stored_form {
namespace {

// Converts the text of single save values into int, bool and float, and gives nullopt unless the
// whole text is one value. ParseFloat tries three steps in turn: the quick path for decimals of up
// to seven digits, then the special words, then std::from_chars on text whose shape IsDecimal has
// approved. LeadingExponent leans on that same shape check and does no checking of its own. The
// parsers keep no state and do not strip white space, so padded text has to go through
// TrimXmlSpace first.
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
  for (std::size_t i = 0; i < integerEnd && i < text.size() && !found; ++i) {
    if (text[i] != '0') {
      lead = static_cast<long>(integerEnd - i) - 1;
      found = true;
    }
  }
  // Without a point, point + 1 wraps round to 0; the test against npos is what keeps the loop from
  // running then.
  for (std::size_t i = point + 1; point != std::string_view::npos && i < mark && i < text.size() && !found;
       ++i) {
    if (text[i] != '0') {
      // For 0.004e-50 the point is at 1 and the 4 at 4, so lead is -3; with the exponent the sum
      // is -53, and ParseFloat reads the text as zero.
      lead = -static_cast<long>(i - point);
      found = true;
    }
  }
  if (!found) return 0;
  long exponent = 0;
  if (mark != std::string_view::npos) {
    std::size_t at = mark + 1;
    // IsDecimal has already required a digit after the mark, so text[at] is within the text.
    const bool negative = text[at] == '-';
    if (text[at] == '+' || text[at] == '-') ++at;
    // Stops once a million is reached, so an exponent of any length stays below ten million and
    // cannot overflow long.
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
    // Digits on one side of the point are enough: "5." and ".5" pass, a lone "." does not.
    mantissa = mantissa || fraction > at + 1;
    at = fraction;
  }
  if (!mantissa) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponentEnd = SkipDigits(text, at);
    // A mark needs at least one digit after it, so "1e" and "1e+" are refused.
    if (exponentEnd == at) return false;
    at = exponentEnd;
  }
  return at == text.size();
}
std::optional<float> ParseShortDecimal(std::string_view text) {
  const char* end = text.data() + text.size();
  float value = 0.0f;
  // The read must stop exactly at the end. "1.5e3" stops at the e, so it is refused here and left
  // to the slower path in ParseFloat.
  if (ReadShortDecimal(text.data(), end, value) != end) return std::nullopt;
  return value;
}

}  // namespace

// The result points into the same characters as the argument and must not outlive them.
std::string_view TrimXmlSpace(std::string_view text) {
  while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}
std::optional<std::int32_t> ParseInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // One more than the largest int, because the digits of -2147483648 have to pass before the sign
  // is applied.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested after each digit, so value never grows far enough to overflow 64 bits, however long
    // the text is.
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  // Refuses 2147483648 without a minus; with one, value is already negative and passes.
  if (value >= kLimit) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}
std::optional<float> ParseFloat(std::string_view text) {
  bool negative = false;
  std::string_view number = text;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  if (const std::optional<float> short_ = ParseShortDecimal(number)) return negative ? -*short_ : *short_;
  // The words are compared with the whole text, sign included, so "+INF" and "-NaN" match nothing
  // here and then fail IsDecimal.
  if (text == "INF") return INFINITY;
  if (text == "-INF") return -INFINITY;
  if (text == "NaN") return NAN;
  text = number;
  // std::from_chars would itself accept "inf" and "nan" in any case, so the shape is checked
  // before it is called.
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
}  // namespace stored_form
