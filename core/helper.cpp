// The save record's XML form, written straight into the string around its fixed pieces, with no document
// built. A text in exactly the form Serialize writes is read back field by field on a short road; any other
// text goes to the general reader (StoredFormReader), which keeps every rule.
#include "core/helper.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "core/stored_form_reader.h"
#include "core/stored_form_values.h"

namespace {

using stored_form::IsDigit;
using stored_form::IsXmlSpace;
using stored_form::kFields;
using stored_form::ParseFloat;
using stored_form::ReadShortDecimal;

constexpr std::array<std::uint64_t, 9> kPowersOfTen = {1,      10,      100,      1000,     10000,
                                                       100000, 1000000, 10000000, 100000000};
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

// ---- The short road: exactly what Serialize writes ----

// Nine or less for a digit.
std::uint32_t DigitValue(char c) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c)) - '0'; }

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
  if (!ReadWrittenForm(toDeserialize, *state)) state = StoredFormReader::Read(toDeserialize);
  return state;
}
