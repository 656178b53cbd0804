// Conversion tables: well-formed text both ways, malformed UTF-8 and unpaired surrogates.
#include "platform/android/text_utf16.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of texts through the two converters and compares the results exactly. Well-formed
// text must survive in both directions, while malformed input must never fail but turn into
// U+FFFD, with a fixed number of replacements for each kind of fault.
TEST(TextUtf16, WellFormedTextRoundTrips) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"Reward", u"Reward"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE5\xAE\x9D\xE7\xAE\xB1", u"\u5B9D\u7BB1"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
      {"\xEF\xBF\xBF", u"\xFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(android::Utf8ToUtf16(c.utf8), c.utf16) << "from UTF-8, case " << (&c - cases);
    EXPECT_EQ(android::Utf16ToUtf8(c.utf16), c.utf8) << "to UTF-8, case " << (&c - cases);
  }
}

TEST(TextUtf16, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* why;
    std::string utf8;
    std::u16string expected;
  };
  // A sequence that begins correctly and breaks off gives one replacement: E5 AE yields one, and
  // F0 9F 98 before "z" yields one and keeps the "z". Where the second byte can never follow the
  // first, each byte is replaced by itself, so C0 AF gives two and F4 90 80 80 gives four. The
  // split literal keeps "b" from being read as part of the hex escape.
  const Case cases[] = {
      {"stray continuation", "\x80", u"\uFFFD"},
      {"invalid byte",
       "a\xFF"
       "b",
       u"a\uFFFDb"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at the end", "\xE5\xAE", u"\uFFFD"},
      {"truncated before ASCII", "\xF0\x9F\x98z", u"\uFFFDz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(android::Utf8ToUtf16(c.utf8), c.expected) << c.why;
  }
}

TEST(TextUtf16, UnpairedSurrogatesBecomeReplacementCharacters) {
  struct Case {
    const char* why;
    std::u16string utf16;
    std::string expected;
  };
  // In the last row the first high surrogate has no partner and becomes EF BF BD, while the second
  // pairs with DE00 to give F0 9F 98 80. A lone high must therefore not swallow the unit after it.
  const Case cases[] = {
      {"high at the end", u"a\xD83D", "a\xEF\xBF\xBD"},
      {"low alone",
       u"\xDE00"
       "b",
       "\xEF\xBF\xBD"
       "b"},
      {"two highs", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(android::Utf16ToUtf8(c.utf16), c.expected) << c.why;
  }
}

}  // namespace
