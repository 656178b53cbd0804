// UTF-8 decoding by the well-formed byte table of the Unicode standard; UTF-16 by surrogate pairs.
#include "platform/android/text_utf16.h"

namespace android {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to U+10FFFF that is no surrogate. Above the BMP, the 20 bits left after
// subtracting 0x10000 are split in two: U+1F600 leaves 0xF600, giving 0xD83D and 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

struct Lead {
  int continuations;  // -1: not a lead byte
  unsigned char secondMin, secondMax;
};

// The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
Lead ClassifyLead(unsigned char b) {
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (b >= 0xC2 && b <= 0xDF) {
    return {1, 0x80, 0xBF};
  }
  if (b == 0xE0) {
    return {2, 0xA0, 0xBF};
  }
  if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
    return {2, 0x80, 0xBF};
  }
  if (b == 0xED) {
    return {2, 0x80, 0x9F};
  }
  if (b == 0xF0) {
    return {3, 0x90, 0xBF};
  }
  if (b >= 0xF1 && b <= 0xF3) {
    return {3, 0x80, 0xBF};
  }
  if (b == 0xF4) {
    return {3, 0x80, 0x8F};
  }
  return {-1, 0, 0};
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: no byte yields more than one unit, and four bytes yield at most two.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    const Lead lead = ClassifyLead(b);
    ++i;
    if (lead.continuations < 0) {
      AppendUtf16(out, kReplacement);
      continue;
    }
    // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
    // continuations.
    char32_t c = b & (0x3F >> lead.continuations);
    bool ok = true;
    for (int k = 0; k < lead.continuations; ++k) {
      const unsigned char min = k == 0 ? lead.secondMin : 0x80;
      const unsigned char max = k == 0 ? lead.secondMax : 0xBF;
      const auto next = i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0;
      // The index stays on the rejected byte, so E2 82 41 gives one U+FFFD and then A, while ED A0
      // 80 gives three, since neither A0 nor 80 can lead. Input that ends inside a sequence gives
      // one.
      if (i >= utf8.size() || next < min || next > max) {
        ok = false;  // the bad byte starts the next sequence
        break;
      }
      c = (c << 6) | (next & 0x3F);
      ++i;
    }
    AppendUtf16(out, ok ? c : kReplacement);
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // The worst case is three bytes per unit; a surrogate pair needs four for two.
  out.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    // The bounds test must come before the look at the next unit. A high surrogate at the end, or
    // one without a low surrogate after it, falls to the next branch, and the unit after it is
    // read on its own.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      // Steps over the low half, which would otherwise be read again as unpaired.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace android
