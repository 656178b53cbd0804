// The save record's XML form, written straight into the string and read in one pass over the text, with no
// document built either way. Value spellings follow the XML Schema forms the stored texts have always used;
// reading is as lenient as the original reader was, and no more. A text in exactly the form Serialize writes
// takes a short road; any other text goes through the general reader, which keeps every rule.
#include "core/helper.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

struct Field {
  std::string_view name;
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

constexpr std::string_view kRootName = "SaveState";
constexpr std::array<std::uint64_t, 9> kPowersOfTen = {1,      10,      100,      1000,     10000,
                                                       100000, 1000000, 10000000, 100000000};
// Up to 1e7, exact as floats, as is every integer of seven digits.
constexpr std::array<float, 8> kFloatPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};

// What Serialize writes before the first field and after the last.
constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
    "<SaveState xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
constexpr std::string_view kTail = "\n</SaveState>";
// Room for the head, the tail and every field at its longest value (a float of nine digits with an exponent).
constexpr std::size_t kMaxText = 1024;

// The written form is these fixed pieces with a value between each two: the head and the first open tag,
// then "</a>\n  <b>" from one field to the next, and the last close tag with the tail. Each piece is an array
// of its own length, so copying or comparing it compiles to a few wide moves.
constexpr std::size_t PieceSize(std::size_t i) {
  const std::size_t close = i == 0 ? kHead.size() : kFields[i - 1].name.size() + 3;
  const std::size_t open = i < kFields.size() ? kFields[i].name.size() + 5 : kTail.size();
  return close + open;
}

template <std::size_t I>
constexpr std::array<char, PieceSize(I)> MakePiece() {
  std::array<char, PieceSize(I)> piece{};
  auto out = piece.begin();
  const auto put = [&out](std::string_view text) { out = std::copy(text.begin(), text.end(), out); };
  if constexpr (I == 0) {
    put(kHead);
  } else {
    put("</");
    put(kFields[I - 1].name);
    put(">");
  }
  if constexpr (I < kFields.size()) {
    put("\n  <");
    put(kFields[I].name);
    put(">");
  } else {
    put(kTail);
  }
  return piece;
}

template <std::size_t I>
constexpr std::array<char, PieceSize(I)> kPiece = MakePiece<I>();
constexpr const auto& kLastPiece = kPiece<kFields.size()>;

template <std::size_t I>
constexpr auto kMember = std::get<kFields[I].member.index()>(kFields[I].member);

// fn(piece before the field, the field's member) for each field in order while fn returns true; unrolled,
// so every piece's length and every member's type are known where they are used.
template <typename Fn>
bool EveryField(Fn&& fn) {
  return [&fn]<std::size_t... I>(std::index_sequence<I...>) { return (fn(kPiece<I>, kMember<I>) && ...); }
  (std::make_index_sequence<kFields.size()>{});
}

// ---- Writing ----

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

template <std::size_t N>
char* Put(char* out, const std::array<char, N>& piece) {
  std::memcpy(out, piece.data(), N);
  return out + N;
}

char* PutInt(char* out, std::int32_t value) { return std::to_chars(out, out + 16, value).ptr; }

char* PutZeros(char* out, int count) {
  for (; count > 0; --count) *out++ = '0';
  return out;
}

// Fixed notation while the decimal exponent lies in (-5, max(digit count, 7)), so 160 stays "160" and
// 12345678 stays whole, while 1e7 becomes "1E+07" and 1e-5 "1E-05"; the digits are the shortest that read
// back the same float.
char* PutFiniteFloat(char* out, float value) {
  constexpr int kFixedIntegerDigits = 7;
  if (std::signbit(value)) *out++ = '-';
  char sci[32];
  const char* end = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific).ptr;
  // "d.ddde+XX" or "de-XX": the digits without the point, then the exponent.
  char digits[16];
  int count = 0;
  const char* at = sci;
  for (; *at != 'e'; ++at) {
    if (*at != '.') digits[count++] = *at;
  }
  int exponent = 0;
  std::from_chars(at + 1 + (at[1] == '+'), end, exponent);
  const std::string_view all(digits, static_cast<std::size_t>(count));
  if (exponent > -5 && exponent < std::max(count, kFixedIntegerDigits)) {
    if (exponent < 0) return Put(PutZeros(Put(out, "0."), -exponent - 1), all);
    if (exponent + 1 >= count) return PutZeros(Put(out, all), exponent + 1 - count);
    const auto point = static_cast<std::size_t>(exponent) + 1;
    out = Put(out, all.substr(0, point));
    *out++ = '.';
    return Put(out, all.substr(point));
  }
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    out = Put(out, all.substr(1));
  }
  out = Put(out, exponent < 0 ? "E-" : "E+");
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) *out++ = '0';
  return PutInt(out, magnitude);
}

// "00" to "99", for writing digits two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

std::size_t DigitCount(std::uint64_t value) {
  std::size_t count = 1;
  for (std::uint64_t power = 10; count < 19 && value >= power; power *= 10) ++count;
  return count;
}

// Writes the lowest `count` digits of `value` so that they end at `end`, two at a time; returns what is left
// of the value.
std::uint64_t PutDigitsBefore(char* end, std::uint64_t value, std::size_t count) {
  for (; count >= 2; count -= 2, value /= 100) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * (value % 100)], 2);
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return value;
}

// `digits` with the point `places` from the right, a "0" before it when nothing else is ("0.035" for 35
// and three places), written right to left straight into place.
char* PutDecimal(char* out, std::uint64_t digits, std::size_t places) {
  const std::size_t count = DigitCount(digits);
  const std::size_t whole = count > places ? count - places : 1;
  char* const point = out + whole;
  if (places == 0) {
    PutDigitsBefore(point, digits, whole);
    return point;
  }
  *point = '.';
  PutDigitsBefore(point, PutDigitsBefore(point + 1 + places, digits, places), whole);
  return point + 1 + places;
}

// The same text as PutFiniteFloat for the floats settings hold (a slider's 0.35, a sensitivity of 3.7):
// between 1e-3 and 1e7, the nearest decimal with the fewest places that reads back as the same float, found
// in integers. Null where it cannot tell that decimal for sure (an exact tie, or more places than it
// checks), and the general writer takes over.
char* PutSettingFloat(char* out, float value) {
  const float magnitude = std::fabs(value);
  if (!(magnitude >= 1e-3f && magnitude < 1e7f)) return nullptr;
  // magnitude = mantissa / 2^shift exactly, shift between 0 and 33 in this range; one unit of 2^-shift is
  // the gap to the next float up (to the next one down as well, but for a power of two, where it halves).
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
  const std::uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  const int shift = 150 - static_cast<int>(bits >> 23);
  const std::uint64_t unit = std::uint64_t{1} << shift;
  const std::uint64_t half = unit >> 1;
  for (std::size_t places = 0; places < kPowersOfTen.size(); ++places) {
    // The magnitude times 10^places, in units: below 2^51.
    const std::uint64_t scaled = mantissa * kPowersOfTen[places];
    const std::uint64_t rest = scaled & (unit - 1);
    if (shift > 0 && rest == half) return nullptr;  // two decimals equally near
    const bool up = rest > half;
    const std::uint64_t nearest = (scaled >> shift) + (up ? 1 : 0);
    const std::uint64_t miss = up ? unit - rest : rest;
    // Within half a gap (times 10^places) it reads back as this float.
    const std::uint64_t doubled = (!up && mantissa == 0x800000u ? 4 : 2) * miss;
    if (doubled == kPowersOfTen[places]) return nullptr;  // on the edge: the general writer decides
    if (doubled > kPowersOfTen[places] || nearest == 0) continue;
    if (std::signbit(value)) *out++ = '-';
    return PutDecimal(out, nearest, places);
  }
  return nullptr;
}

char* PutFloat(char* out, float value) {
  // Settings values first: their range leaves out zero, infinity and NaN.
  if (char* end = PutSettingFloat(out, value)) return end;
  if (std::isnan(value)) return Put(out, "NaN");
  if (std::isinf(value)) return Put(out, value < 0 ? "-INF" : "INF");
  if (value == 0.0f) return Put(out, std::signbit(value) ? "-0" : "0");
  return PutFiniteFloat(out, value);
}

char* PutValue(char* out, std::int32_t value) { return PutInt(out, value); }
char* PutValue(char* out, float value) { return PutFloat(out, value); }
char* PutValue(char* out, bool value) { return value ? Put(out, "true") : Put(out, "false"); }

// ---- Values ----

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view TrimXmlSpace(std::string_view text) {
  while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Nine or less for a digit.
std::uint32_t DigitValue(char c) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - '0'; }

// An optional sign, then decimal digits (leading zeros allowed), within 32 bits.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value >= kLimit) return std::nullopt;
  return static_cast<std::int32_t>(value);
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
  for (std::size_t i = 0; i < integerEnd && i < text.size() && !found; ++i) {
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

std::optional<float> ParseShortDecimal(std::string_view text) {
  const char* end = text.data() + text.size();
  float value = 0.0f;
  if (ReadShortDecimal(text.data(), end, value) != end) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  bool negative = false;
  std::string_view number = text;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  if (const std::optional<float> short_ = ParseShortDecimal(number)) return negative ? -*short_ : *short_;
  if (text == "INF") return INFINITY;
  if (text == "-INF") return -INFINITY;
  if (text == "NaN") return NAN;
  text = number;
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

// `text` is the element's whole text, white space around it included.
bool ReadValue(SaveState& state, const Field& field, std::string_view text) {
  text = TrimXmlSpace(text);
  return VisitMember(field, [&state, text](auto member) {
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
  });
}

const Field* FindField(std::string_view name) {
  for (const Field& field : kFields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

// ---- The short road: exactly what Serialize writes ----

// Sixteen bytes compared at once (SSE2 or NEON); both compilers we build with know the vector extension.
using Chunk = std::uint64_t __attribute__((vector_size(16)));

Chunk LoadChunk(const char* p) {
  Chunk chunk;
  std::memcpy(&chunk, p, sizeof chunk);
  return chunk;
}

// Whether the text at `p` holds the piece: sixteen bytes at a time, the last chunk overlapping the one
// before, with no early exit, as the text nearly always does.
template <std::size_t N>
bool Holds(const char* p, const char* end, const std::array<char, N>& piece) {
  constexpr std::size_t kChunk = sizeof(Chunk);
  static_assert(N >= kChunk);
  if (end - p < static_cast<std::ptrdiff_t>(N)) return false;
  const auto differs = [p, &piece](std::size_t at) {
    return LoadChunk(p + at) ^ LoadChunk(piece.data() + at);
  };
  const Chunk all = [&differs]<std::size_t... C>(std::index_sequence<C...>) {
    return (differs(C * kChunk) | ...) | differs(N - kChunk);
  }
  (std::make_index_sequence<N / kChunk>{});
  return (all[0] | all[1]) == 0;
}

// A value as Serialize writes it, from `p` up to the next piece: "-" and digits, "true" or "false", a float
// spelling. Returns where the value ends, or null for anything else (white space, a '+', an entity
// reference), which is the long road's to read; the piece that must follow is the caller's to check. Each is
// inlined into the one unrolled reader, where a call would cost as much as the value.
[[gnu::always_inline]] inline const char* ReadWrittenValue(const char* p, const char* end, bool& value) {
  // Four bytes compared as one number; "false" is "fals" and an 'e'.
  const auto holds4 = [p, end](const char* word) {
    std::uint32_t text = 0;
    std::uint32_t expected = 0;
    if (end - p < 4) return false;
    std::memcpy(&text, p, 4);
    std::memcpy(&expected, word, 4);
    return text == expected;
  };
  value = holds4("true");
  if (!value && !(holds4("fals") && end - p > 4 && p[4] == 'e')) return nullptr;
  return p + (value ? 4 : 5);
}

[[gnu::always_inline]] inline const char* ReadWrittenValue(const char* p, const char* end, float& value) {
  const bool negative = p < end && *p == '-';
  float short_ = 0.0f;
  if (const char* stop = ReadShortDecimal(p + (negative ? 1 : 0), end, short_);
      stop != nullptr && stop < end && *stop == '<') {
    value = negative ? -short_ : short_;
    return stop;
  }
  // Any other spelling ("INF", "1E-05") by the general rules.
  const char* stop = p;
  while (stop < end && *stop != '<' && *stop != '&' && !IsXmlSpace(*stop)) ++stop;
  const std::optional<float> parsed = ParseFloat(std::string_view(p, static_cast<std::size_t>(stop - p)));
  if (!parsed) return nullptr;
  value = *parsed;
  return stop;
}

[[gnu::always_inline]] inline const char* ReadWrittenValue(const char* p, const char* end,
                                                           std::int32_t& value) {
  constexpr std::ptrdiff_t kMostDigits = 10;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  // Room for the most digits and one more: a text in the written form always has it (the last piece alone
  // is longer), and one without goes the long way.
  if (end - p <= kMostDigits) return nullptr;
  std::int64_t magnitude = 0;
  std::ptrdiff_t count = 0;
  for (; count < kMostDigits; ++count) {
    const std::uint32_t digit = DigitValue(p[count]);
    if (digit > 9) break;
    magnitude = magnitude * 10 + digit;
  }
  const std::int64_t signed_ = negative ? -magnitude : magnitude;
  if (count == 0 || IsDigit(p[count]) || signed_ < INT32_MIN || signed_ > INT32_MAX) return nullptr;
  value = static_cast<std::int32_t>(signed_);
  return p + count;
}

// Fills `state` and returns true when the text is the written form to the byte (values aside, which may be
// anything without markup); false says nothing about the text, which then goes the long way.
bool ReadWrittenForm(std::string_view text, SaveState& state) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool fields = EveryField([&p, end, &state](const auto& piece, auto member) {
    if (!Holds(p, end, piece)) return false;
    p = ReadWrittenValue(p + piece.size(), end, state.*member);
    return p != nullptr;
  });
  return fields && end - p == static_cast<std::ptrdiff_t>(kLastPiece.size()) && Holds(p, end, kLastPiece);
}

// ---- The long road: any XML text ----

// One pass over the text, as lenient as the original reader and no more: well-formed markup (names, quoted
// attributes, matching end tags, comments, CDATA, processing instructions, a declaration only at the very
// start), the root SaveState in no namespace, known children read once, everything else skipped.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    // The text ends at a NUL, as it does for a C string.
    if (const std::size_t nul = text_.find('\0'); nul != std::string_view::npos) text_ = text_.substr(0, nul);
  }

  std::optional<SaveState> Read() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    // A declaration opens the text, spelled "<?xml" exactly.
    if (IsDeclarationAt(at_) && (!Ahead("<?xml") || !SkipDeclaration())) return std::nullopt;
    bool rootSeen = false;
    while (true) {
      SkipSpace();
      if (at_ >= text_.size()) break;
      if (text_[at_] != '<') {
        // Text beside the root is no part of it.
        if (!SkipText()) return std::nullopt;
        continue;
      }
      if (Ahead("<!--")) {
        if (!SkipComment()) return std::nullopt;
      } else if (Ahead("<?")) {
        if (IsDeclarationAt(at_) || !SkipInstruction()) return std::nullopt;
      } else if (Ahead("<!DOCTYPE")) {
        if (!SkipDoctype()) return std::nullopt;
      } else if (Ahead("<![CDATA[")) {
        if (!SkipPast("]]>")) return std::nullopt;
      } else if (!rootSeen) {
        if (!ReadRoot()) return std::nullopt;
        rootSeen = true;
      } else if (!SkipElement()) {
        return std::nullopt;
      }
    }
    if (!rootSeen) return std::nullopt;
    return state_;
  }

 private:
  static bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
  }
  static bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.'; }

  bool Ahead(std::string_view what) const { return text_.compare(at_, what.size(), what) == 0; }

  void SkipSpace() {
    while (at_ < text_.size() && IsXmlSpace(text_[at_])) ++at_;
  }

  // Moves past `what`, found at or after the current place.
  bool SkipPast(std::string_view what) {
    const std::size_t found = text_.find(what, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + what.size();
    return true;
  }

  std::string_view Name() {
    const std::size_t start = at_;
    if (at_ >= text_.size() || !IsNameStart(text_[at_])) return {};
    while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  // "<?xml" (any case) followed by a space or "?>": the declaration, not a processing instruction named
  // like "xml-stylesheet".
  bool IsDeclarationAt(std::size_t at) const {
    if (text_.size() < at + 6 || text_.compare(at, 2, "<?") != 0) return false;
    for (std::size_t i = 0; i < 3; ++i) {
      if ((text_[at + 2 + i] | 0x20) != "xml"[i]) return false;
    }
    return !IsNameChar(text_[at + 5]);
  }

  // The declaration ends at the first "?>", quoted or not; what lies before it must be attributes.
  bool SkipDeclaration() {
    const std::size_t end = text_.find("?>", at_ + 5);
    if (end == std::string_view::npos) return false;
    Reader inside(text_.substr(0, end + 1));
    inside.at_ = at_ + 5;
    bool namespaced = false;
    if (!inside.Attributes(namespaced) || inside.at_ != end) return false;
    at_ = end + 2;
    return true;
  }

  bool SkipComment() {
    at_ += 4;
    return SkipPast("-->");
  }

  bool SkipInstruction() {
    at_ += 2;
    if (Name().empty() || at_ >= text_.size()) return false;
    if (!Ahead("?>") && !IsXmlSpace(text_[at_])) return false;
    return SkipPast("?>");
  }

  // An element read over: well-formed, and nothing more.
  bool SkipElement() {
    Tag tag;
    return StartTag(tag) && (tag.empty || SkipRest(tag.name));
  }

  // The rest of an open element being read over, through its end tag. A list of open names rather than
  // recursion: a damaged text may nest deeper than the stack would hold.
  bool SkipRest(std::string_view name) {
    open_.clear();
    open_.push_back(name);
    while (!open_.empty()) {
      const std::size_t next = text_.find('<', at_);
      if (next == std::string_view::npos) return false;
      at_ = next;
      if (Ahead("</")) {
        if (!CloseTag(open_.back())) return false;
        open_.pop_back();
        continue;
      }
      if (Ahead("<!") || Ahead("<?")) {
        if (!SkipMarkup()) return false;
        continue;
      }
      Tag inner;
      if (!StartTag(inner)) return false;
      if (!inner.empty) open_.push_back(inner.name);
    }
    return true;
  }

  // "<!DOCTYPE" up to its '>': nested "<!" groups count, quoted strings, comments and processing
  // instructions are skipped whole, "<![" sections run to their "]]>", and no other markup may appear.
  bool SkipDoctype() {
    at_ += 2;
    int depth = 0;
    while (at_ < text_.size()) {
      if (Ahead("<![")) {
        if (!SkipIgnoredSection()) return false;
      } else if (Ahead("<!") && !Ahead("<!-")) {
        ++depth;
        at_ += 2;
      } else if (text_[at_] == '<' || text_[at_] == '"' || text_[at_] == '\'') {
        if (!SkipDoctypePart()) return false;
      } else if (text_[at_] == '>') {
        ++at_;
        if (depth-- == 0) return true;
      } else {
        ++at_;
      }
    }
    return false;
  }

  bool SkipDoctypePart() {
    const char c = text_[at_];
    if (c == '"' || c == '\'') {
      const std::size_t close = text_.find(c, at_ + 1);
      if (close == std::string_view::npos) return false;
      at_ = close + 1;
      return true;
    }
    if (Ahead("<?")) {
      at_ += 2;
      return SkipPast("?>");
    }
    if (Ahead("<!--")) return SkipComment();
    return false;
  }

  bool SkipIgnoredSection() {
    at_ += 3;
    int depth = 0;
    while (at_ < text_.size()) {
      if (Ahead("<![")) {
        at_ += 3;
        ++depth;
      } else if (Ahead("]]>")) {
        at_ += 3;
        if (depth-- == 0) return true;
      } else {
        ++at_;
      }
    }
    return false;
  }

  bool SkipText() {
    const std::size_t next = text_.find('<', at_);
    at_ = next == std::string_view::npos ? text_.size() : next;
    return true;
  }

  // Attributes up to "?>", "/>" or ">" (not consumed). `namespaced`: the first xmlns attribute has a value.
  bool Attributes(bool& namespaced) {
    bool xmlnsSeen = false;
    while (true) {
      const std::size_t before = at_;
      SkipSpace();
      if (at_ >= text_.size()) return false;
      const char c = text_[at_];
      if (c == '>' || c == '/' || c == '?') return true;
      if (at_ == before) return false;  // an attribute must follow white space
      const std::string_view name = Name();
      if (name.empty()) return false;
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != '=') return false;
      ++at_;
      SkipSpace();
      if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
      const std::size_t close = text_.find(text_[at_], at_ + 1);
      if (close == std::string_view::npos) return false;
      if (name == "xmlns" && !xmlnsSeen) {
        xmlnsSeen = true;
        std::string value;
        AppendDecoded(text_.substr(at_ + 1, close - at_ - 1), value);
        namespaced = !value.empty();
      }
      at_ = close + 1;
    }
  }

  struct Tag {
    std::string_view name;
    bool namespaced = false;
    bool empty = false;  // "<name/>"
  };

  // At '<' of a start tag: its name, attributes and end.
  bool StartTag(Tag& tag) {
    ++at_;
    tag.name = Name();
    if (tag.name.empty() || !Attributes(tag.namespaced)) return false;
    tag.empty = Ahead("/>");
    if (tag.empty) {
      at_ += 2;
      return true;
    }
    if (!Ahead(">")) return false;
    ++at_;
    return true;
  }

  // At "</": the end tag of `name`.
  bool CloseTag(std::string_view name) {
    at_ += 2;
    if (text_.compare(at_, name.size(), name) != 0) return false;
    at_ += name.size();
    if (at_ < text_.size() && IsNameChar(text_[at_])) return false;
    SkipSpace();
    if (!Ahead(">")) return false;
    ++at_;
    return true;
  }

  bool ReadRoot() {
    Tag tag;
    if (!StartTag(tag) || tag.name != kRootName || tag.namespaced) return false;
    if (tag.empty) return true;
    // Text is passed over, markup skipped; each child is read through its own end tag.
    while (true) {
      const std::size_t next = text_.find('<', at_);
      if (next == std::string_view::npos) return false;
      at_ = next;
      if (Ahead("</")) return CloseTag(tag.name);
      const bool ok = Ahead("<!") || Ahead("<?") ? SkipMarkup() : ReadChild();
      if (!ok) return false;
    }
  }

  // A comment, CDATA section or processing instruction inside an element.
  bool SkipMarkup() {
    if (Ahead("<!--")) return SkipComment();
    if (Ahead("<![CDATA[")) return SkipPast("]]>");
    if (Ahead("<?")) return !IsDeclarationAt(at_) && SkipInstruction();
    return false;
  }

  bool ReadChild() {
    Tag tag;
    if (!StartTag(tag)) return false;
    const Field* field = tag.namespaced ? nullptr : FindField(tag.name);
    bool* seen = field != nullptr ? &seen_[static_cast<std::size_t>(field - kFields.data())] : nullptr;
    if (seen == nullptr || *seen) {
      // Unknown, namespaced or a repeat: skipped unread, but it must still be well-formed.
      return tag.empty || SkipRest(tag.name);
    }
    *seen = true;
    if (tag.empty) return ReadValue(state_, *field, {});
    std::string text;
    return ReadText(tag.name, text) && ReadValue(state_, *field, text);
  }

  // A value's text through the end tag: character data and CDATA only, as the original reader took it
  // (runs of plain white space between sections do not count); any other markup makes it no value.
  bool ReadText(std::string_view name, std::string& text) {
    while (true) {
      const std::size_t next = text_.find('<', at_);
      if (next == std::string_view::npos) return false;
      const std::string_view run = text_.substr(at_, next - at_);
      if (!TrimXmlSpace(run).empty()) AppendDecoded(run, text);
      at_ = next;
      if (Ahead("</")) return CloseTag(name);
      if (!Ahead("<![CDATA[")) {
        // Whatever it is, it makes the text unreadable; only its well-formedness is left to check, and the
        // answer is no either way.
        return false;
      }
      at_ += 9;
      const std::size_t close = text_.find("]]>", at_);
      if (close == std::string_view::npos) return false;
      text.append(text_.substr(at_, close - at_));
      at_ = close + 3;
    }
  }

  // Character data with its entity references replaced: the five named ones and numeric ones; anything
  // else after '&' stays as it is. A reference to character 0 ends the run, as it ended the original
  // reader's C string.
  static void AppendDecoded(std::string_view run, std::string& text) {
    std::size_t at = 0;
    while (at < run.size()) {
      const std::size_t amp = run.find('&', at);
      text.append(run.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
      if (amp == std::string_view::npos) return;
      bool ended = false;
      at = amp + DecodeEntity(run.substr(amp), text, ended);
      if (ended) return;
    }
  }

  // At '&': appends what the reference stands for and returns its length, or appends '&' and returns 1.
  static std::size_t DecodeEntity(std::string_view at, std::string& text, bool& ended) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
        {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}}};
    for (const auto& [name, c] : kNamed) {
      if (at.starts_with(name)) {
        text += c;
        return name.size();
      }
    }
    if (at.starts_with("&#")) {
      const bool hex = at.size() > 2 && at[2] == 'x';
      const std::size_t start = hex ? 3 : 2;
      // Digits to ';', in 32 bits that wrap, as the original reader counted.
      std::uint32_t code = 0;
      std::size_t i = start;
      for (; i < at.size(); ++i) {
        const char c = at[i];
        const int digit = IsDigit(c)                                      ? c - '0'
                          : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                          : -1;
        if (digit < 0) break;
        code = code * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
      }
      if (i > start && i < at.size() && at[i] == ';') {
        if (code == 0) {
          ended = true;
        } else {
          AppendUtf8(code, text);
        }
        return i + 1;
      }
    }
    text += '&';
    return 1;
  }

  static void AppendUtf8(std::uint32_t code, std::string& text) {
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | (code >> 12));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (code >> 18));
      text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  SaveState state_;
  std::array<bool, kFields.size()> seen_{};
  std::vector<std::string_view> open_;  // SkipRest's open elements
};

}  // namespace

std::string Helper::Serialize(const SaveState& toSerialize) {
  char buffer[kMaxText];
  char* out = buffer;
  EveryField([&out, &toSerialize](const auto& piece, auto member) {
    out = PutValue(Put(out, piece), toSerialize.*member);
    return true;
  });
  out = Put(out, kLastPiece);
  return std::string(buffer, out);
}

std::optional<SaveState> Helper::Deserialize(std::string_view toDeserialize) {
  // Read in place: the one object returned on every road is built in the caller's slot, not copied there
  // from a record just written field by field.
  std::optional<SaveState> state(std::in_place);
  if (!ReadWrittenForm(toDeserialize, *state)) state = Reader(toDeserialize).Read();
  return state;
}
