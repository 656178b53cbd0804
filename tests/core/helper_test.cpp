// The save record's stored text: the exact bytes written, the texts that load and those that do not, and
// float spellings that read back bit for bit.
#include "core/helper.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "tests/core/save_record_testing.h"

namespace {

// The tests here hold Helper::Serialize to exact bytes and Helper::Deserialize to a fixed split
// between texts that load and texts that give no record. Small builders make the inputs: Doc wraps
// children in a root, With makes a record from changed fields, and StoredSensitivity cuts one
// written float out of the text. The table-driven tests run a labelled or self-describing case
// through the helper and compare the outcome, with loaded records going to ExpectSameRecord. The
// round-trip tests join both directions, checking spellings against the standard library and
// reading random bit patterns back.
constexpr char kRootOpen[] =
    "<SaveState xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
// The declaration names utf-16, yet the tests handle the text as a std::string of single bytes,
// and one loading case puts UTF-8 characters under it. The encoding name therefore must not steer
// how the bytes are read.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-16\"?>";

// A stored text around the given children.
std::string Doc(const std::string& children) {
  // The children follow the root tag directly, without the line break and two-space indent that
  // Serialize puts before each element. Such a text differs from the written layout even when its
  // values are ordinary.
  return std::string(kDeclaration) + "\n" + kRootOpen + children + "</SaveState>";
}

// An unknown element holding `depth` levels of itself.
std::string Nested(int depth) {
  std::string open, close;
  // The opening and closing tags grow in separate strings, so depth 2 gives <x><x></x></x>.
  // Building in a loop keeps the helper itself free of recursion at the depth of 200000 used
  // below.
  for (int i = 0; i < depth; ++i) {
    open += "<x>";
    close += "</x>";
  }
  return open + close;
}

// The change starts from a fresh SaveState, so an expected record names just the fields that
// differ from the defaults. A field that a text leaves out is thereby expected to keep its
// default.
SaveState With(const std::function<void(SaveState&)>& change) {
  SaveState state;
  change(state);
  return state;
}

std::string StoredSensitivity(float value) {
  // The spelling is taken from the written text and never passes through Deserialize, so a reader
  // that forgave a bad spelling could not hide it.
  const std::string text = Helper::Serialize(With([value](SaveState& s) { s.mouseSensitivity = value; }));
  const std::string open = "<mouseSensitivity>";
  // The value starts right after the opening tag and ends at the closing one:
  // <mouseSensitivity>0.7</mouseSensitivity> yields 0.7. The search results are used unchecked, so
  // the element must be present in the text.
  const std::size_t begin = text.find(open) + open.size();
  return text.substr(begin, text.find("</mouseSensitivity>") - begin);
}

TEST(HelperSerialize, NewRecordGivesTheFirstStartText) {
  const std::string text = Helper::Serialize(SaveState{});
  // The length is checked apart from the content because a wrong size is quicker to grasp than a
  // difference between two long strings. Both checks are EXPECT, so the comparison below still
  // runs when this one fails.
  EXPECT_EQ(text.size(), 538u) << "first-start text length";
  EXPECT_EQ(text, kFirstStartText);
}

// Both 32-bit limits, a negative integer, both boolean words and a zero float share one record, so
// a single comparison covers the element order and the spelling of each kind of value.
TEST(HelperSerialize, WritesEveryFieldInDeclarationOrder) {
  SaveState state;
  state.gold = -5;
  state.levelUnlocked = std::numeric_limits<std::int32_t>::min();
  state.weaponOwned = std::numeric_limits<std::int32_t>::max();
  state.currentWeapon = 3;
  state.currentMap = 1;
  state.mouseSensitivity = 0.7f;
  state.currentLevel = 12;
  state.oneTime = false;
  state.isTutorialWatched = true;
  state.quality = 2.5f;
  state.musicLevel = 0.0f;
  state.soundLevel = 0.25f;
  // The layout is part of the contract: a line break after the declaration and after the root tag,
  // two spaces before each element, and no line break after the closing root tag. A change to any
  // of these bytes fails the test.
  const std::string expected = std::string(kDeclaration) + "\n" + kRootOpen +
                               "\n"
                               "  <gold>-5</gold>\n"
                               "  <levelUnlocked>-2147483648</levelUnlocked>\n"
                               "  <weaponOwned>2147483647</weaponOwned>\n"
                               "  <currentWeapon>3</currentWeapon>\n"
                               "  <currentMap>1</currentMap>\n"
                               "  <mouseSensitivity>0.7</mouseSensitivity>\n"
                               "  <currentLevel>12</currentLevel>\n"
                               "  <oneTime>false</oneTime>\n"
                               "  <isTutorialWatched>true</isTutorialWatched>\n"
                               "  <quality>2.5</quality>\n"
                               "  <musicLevel>0</musicLevel>\n"
                               "  <soundLevel>0.25</soundLevel>\n"
                               "</SaveState>";
  EXPECT_EQ(Helper::Serialize(state), expected);
}

TEST(HelperSerialize, SpellsFloatsInShortestSchemaForm) {
  struct Case {
    float value;
    const char* expected;
  };
  // The form does not depend on length alone. 1e6 stays 1000000 although 1E+06 is shorter, while
  // 1e7 turns into 1E+07. 12345678 has the same magnitude as 1e7 but stays fixed, its exponent
  // form being longer. On the small side 0.0001 is fixed and 1e-5 is not. Exponents carry a sign
  // and at least two digits. 123456789 is not exactly a float; its nearest float needs just the
  // eight digits 1.2345679.
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {2.0f, "2"},
      {0.7f, "0.7"},
      {-2.5f, "-2.5"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1e-5f, "1E-05"},
      {1.5e-7f, "1.5E-07"},
      {160.0f, "160"},
      {1e6f, "1000000"},
      {1e7f, "1E+07"},
      {12345678.0f, "12345678"},
      {123456789.0f, "1.2345679E+08"},
      {3.4028235e38f, "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {std::numeric_limits<float>::infinity(), "INF"},
      {-std::numeric_limits<float>::infinity(), "-INF"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const Case& c : cases) {
    // The bit pattern goes into the message because it identifies the input exactly, even for
    // values such as NaN or a denormal.
    EXPECT_EQ(StoredSensitivity(c.value), c.expected)
        << "bits " << std::hex << std::bit_cast<std::uint32_t>(c.value);
  }
}

// Each case pairs a text with the full record it must give, so a value that leaks into the wrong
// field, or a default that gets lost, fails as surely as a text that is refused.
TEST(HelperDeserialize, LoadsTextsTheOriginalReaderAccepted) {
  struct Case {
    const char* label;
    std::string text;
    SaveState expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"first-start text", kFirstStartText, SaveState{}},
      {"children reordered",
       Doc("<soundLevel>0.5</soundLevel><oneTime>false</oneTime><gold>30</gold><currentLevel>4</"
           "currentLevel>"),
       With([](SaveState& s) {
         // Elements are matched by name and not by position: soundLevel comes first in this text
         // and gold third.
         s.soundLevel = 0.5f;
         s.oneTime = false;
         s.gold = 30;
         s.currentLevel = 4;
       })},
      {"unknown element skipped",
       Doc("<gold>7</gold><playerName><first>x</first></playerName><currentMap>2</currentMap>"),
       With([](SaveState& s) {
         // The unknown playerName is skipped with its whole subtree, and reading goes on at
         // currentMap behind it.
         s.gold = 7;
         s.currentMap = 2;
       })},
      {"missing mouseSensitivity keeps 2",
       Doc("<gold>3</gold><levelUnlocked>1</levelUnlocked><quality>1</quality><musicLevel>0.5</musicLevel>"),
       With([](SaveState& s) {
         // mouseSensitivity is left unset on purpose: the text lacks it, so the default of 2 from
         // the fresh record has to survive.
         s.gold = 3;
         s.levelUnlocked = 1;
         s.quality = 1.0f;
         s.musicLevel = 0.5f;
       })},
      {"booleans as 1 and 0", Doc("<oneTime>0</oneTime><isTutorialWatched>1</isTutorialWatched>"),
       With([](SaveState& s) {
         s.oneTime = false;
         s.isTutorialWatched = true;
       })},
      {"padded values", Doc("<gold> 12 </gold><oneTime>\n  false\t</oneTime><quality>\r\n 0.5  </quality>"),
       With([](SaveState& s) {
         // Spaces, tabs, carriage returns and line feeds around a value are dropped before it is
         // parsed, for integers, booleans and floats alike.
         s.gold = 12;
         s.oneTime = false;
         s.quality = 0.5f;
       })},
      {"no declaration, no namespace declarations", "<SaveState><gold>4</gold></SaveState>",
       With([](SaveState& s) { s.gold = 4; })},
      {"xsi declared before xsd",
       "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><gold>4</gold></SaveState>",
       With([](SaveState& s) { s.gold = 4; })},
      {"another encoding named",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SaveState><gold>5</gold></SaveState>",
       With([](SaveState& s) { s.gold = 5; })},
      {"UTF-8 bytes under a utf-16 declaration", Doc("<note>金币</note><gold>6</gold>"),
       With([](SaveState& s) { s.gold = 6; })},
      {"byte-order mark before the declaration", "\xEF\xBB\xBF" + Doc("<gold>8</gold>"),
       With([](SaveState& s) { s.gold = 8; })},
      {"CDATA values", Doc("<gold><![CDATA[42]]></gold><quality> <![CDATA[1.5]]> </quality>"),
       With([](SaveState& s) {
         // CDATA content counts as the value's own text, and blanks outside the section are still
         // trimmed, so the padded section around 1.5 reads as 1.5.
         s.gold = 42;
         s.quality = 1.5f;
       })},
      {"comment between elements", Doc("<!-- saved by 1.0 --><gold>9</gold>"),
       With([](SaveState& s) { s.gold = 9; })},
      {"first of two wins",
       Doc("<gold>1</gold><musicLevel>0.2</musicLevel><gold>2</gold><musicLevel>0.9</musicLevel>"),
       With([](SaveState& s) {
         // A repeated element does not overwrite: gold stays 1 when the later 2 arrives, and
         // musicLevel stays 0.2.
         s.gold = 1;
         s.musicLevel = 0.2f;
       })},
      {"special floats",
       Doc("<mouseSensitivity>INF</mouseSensitivity><quality>-INF</quality><musicLevel>NaN</musicLevel>"
           "<soundLevel>-0</soundLevel>"),
       With([inf](SaveState& s) {
         // NaN does not equal itself, so a plain == on the fields could not confirm this case; the
         // comparison is left to ExpectSameRecord.
         s.mouseSensitivity = inf;
         s.quality = -inf;
         s.musicLevel = std::numeric_limits<float>::quiet_NaN();
         s.soundLevel = -0.0f;
       })},
      {"float shapes",
       Doc("<mouseSensitivity>.5</mouseSensitivity><quality>5.</quality><musicLevel>1e-5</musicLevel>"
           "<soundLevel>+2.5E0</soundLevel>"),
       With([](SaveState& s) {
         // Digits may be missing on one side of the point, the exponent letter may be in either
         // case, and a leading plus is allowed, which std::from_chars by itself would not take.
         s.mouseSensitivity = 0.5f;
         s.quality = 5.0f;
         s.musicLevel = 1e-5f;
         s.soundLevel = 2.5f;
       })},
      {"float too small reads as zero", Doc("<quality>1e-50</quality><soundLevel>-1e-50</soundLevel>"),
       With([](SaveState& s) {
         // 1e-50 lies below the smallest denormal, about 1.4e-45, so it becomes a zero that keeps
         // its sign. Values that are too large are treated differently: the refusal test expects
         // 1e39 not to load.
         s.quality = 0.0f;
         s.soundLevel = -0.0f;
       })},
      {"integer shapes", Doc("<gold>+12</gold><currentLevel>007</currentLevel><currentMap>-0</currentMap>"),
       With([](SaveState& s) {
         // currentMap is not listed because -0 reads as the integer 0, which is expected to match
         // the default. Leading zeros do not mean octal: 007 is 7.
         s.gold = 12;
         s.currentLevel = 7;
       })},
      {"integer limits",
       Doc("<levelUnlocked>-2147483648</levelUnlocked><weaponOwned>2147483647</weaponOwned>"),
       With([](SaveState& s) {
         // The negative limit lies one further from zero than the positive one, so a reader that
         // parses the digits as a positive int and then negates would lose -2147483648.
         s.levelUnlocked = std::numeric_limits<std::int32_t>::min();
         s.weaponOwned = std::numeric_limits<std::int32_t>::max();
       })},
      {"character references in values", Doc("<gold>&#49;&#x32;</gold><oneTime>f&#97;lse</oneTime>"),
       With([](SaveState& s) {
         // References are resolved before the value is parsed: &#49; is the character 1, &#x32; is
         // 2 and &#97; is a, giving 12 and false.
         s.gold = 12;
         s.oneTime = false;
       })},
      {"an empty default namespace on the root", "<SaveState xmlns=\"\"><gold>4</gold></SaveState>",
       With([](SaveState& s) { s.gold = 4; })},
      {"a document type before the root",
       "<!DOCTYPE SaveState [<!ENTITY x \"y\">]><SaveState><gold>4</gold></SaveState>",
       With([](SaveState& s) { s.gold = 4; })},
      {"a child in a namespace is skipped unread",
       "<SaveState><gold xmlns=\"urn:x\">zz</gold><gold>3</gold></SaveState>",
       With([](SaveState& s) { s.gold = 3; })},
      {"processing instruction between elements", Doc("<?note x?><gold>9</gold>"),
       With([](SaveState& s) { s.gold = 9; })},
      {"an element after the root", "<SaveState><gold>1</gold></SaveState><After/>",
       With([](SaveState& s) { s.gold = 1; })},
      {"an unknown element nested deeper than a stack would hold", Doc(Nested(200000) + "<gold>5</gold>"),
       With([](SaveState& s) { s.gold = 5; })},
  };
  // The last case needs unknown elements to be skipped without a call per level, as 200000 nested
  // calls could exhaust the stack before gold is reached.
  for (const Case& c : cases) {
    const std::optional<SaveState> loaded = Helper::Deserialize(c.text);
    // This has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(loaded.has_value()) << c.label << ": did not load\n" << c.text;
    ExpectSameRecord(*loaded, c.expected, c.label);
  }
}

TEST(HelperDeserialize, RefusesTextsThatAreNotARecord) {
  // A std::string copy lets the cases cut the known good text. One keeps half of it, the other
  // drops just the final >, so a record that is otherwise complete is still refused.
  const std::string firstStart = kFirstStartText;
  struct Case {
    const char* label;
    std::string text;
  };
  // One bad value refuses the whole text; the field does not quietly fall back to its default. The
  // numeric cases sit close to the limits: 2147483648 is one above the largest int, and 3.5e38 is
  // just past the largest float, about 3.4028235e38. A declaration is accepted only at the very
  // start, so a blank or a comment before it is enough to refuse. It ends at the first ?> even
  // inside quotes, which leaves the last case with a broken declaration.
  const Case cases[] = {
      {"empty text", ""},
      {"only white space", " \n "},
      {"declaration only", kDeclaration},
      {"truncated", firstStart.substr(0, firstStart.size() / 2)},
      {"truncated closing tag", firstStart.substr(0, firstStart.size() - 1)},
      {"other root", "<SaveData><gold>1</gold></SaveData>"},
      {"root in a default namespace", "<SaveState xmlns=\"urn:dossier\"><gold>1</gold></SaveState>"},
      {"root with a prefix", "<s:SaveState xmlns:s=\"urn:dossier\"><gold>1</gold></s:SaveState>"},
      {"white space before the declaration", " \n" + Doc("<gold>1</gold>")},
      {"comment before the declaration", "<!-- x -->" + Doc("<gold>1</gold>")},
      {"self-closed value", Doc("<gold/>")},
      {"empty value", Doc("<currentMap></currentMap>")},
      {"blank value", Doc("<quality>  </quality>")},
      {"comment inside a value", Doc("<gold>1<!---->2</gold>")},
      {"comment after a value", Doc("<gold>5<!-- paid --></gold>")},
      {"element inside a value", Doc("<gold><n>1</n></gold>")},
      {"integer above 32 bits", Doc("<gold>2147483648</gold>")},
      {"integer below 32 bits", Doc("<gold>-2147483649</gold>")},
      {"integer with a fraction", Doc("<gold>1.0</gold>")},
      {"two signs", Doc("<gold>+-5</gold>")},
      {"float overflow", Doc("<quality>1e39</quality>")},
      {"float just past the largest", Doc("<quality>3.5e38</quality>")},
      {"float with a comma", Doc("<quality>2,7</quality>")},
      {"lower-case inf", Doc("<quality>inf</quality>")},
      {"lower-case nan", Doc("<quality>nan</quality>")},
      {"exponent without digits", Doc("<quality>1e</quality>")},
      {"lone point", Doc("<quality>.</quality>")},
      {"capitalised boolean", Doc("<oneTime>True</oneTime>")},
      {"boolean as word yes", Doc("<oneTime>yes</oneTime>")},
      {"attribute value without quotes", "<SaveState><gold a=1>1</gold></SaveState>"},
      {"end tag of another name", Doc("<gold>1</golde>")},
      {"an unknown element left open", "<SaveState><extra><gold>1</gold></SaveState>"},
      {"CDATA left open", Doc("<gold><![CDATA[1</gold>")},
      {"declaration inside the root", "<SaveState><?xml version=\"1.0\"?><gold>1</gold></SaveState>"},
      {"declaration spelled in capitals", "<?XML version=\"1.0\"?><SaveState/>"},
      {"declaration cut short by a quoted ?>", "<?xml version=\"1?>\"?><SaveState/>"},
  };
  // EXPECT lets the remaining cases run after a failure, so one run names every text that was
  // wrongly loaded.
  for (const Case& c : cases) {
    EXPECT_FALSE(Helper::Deserialize(c.text).has_value()) << c.label << ": loaded\n" << c.text;
  }
}

// A text laid out exactly as written is read on a short road; a value there that the writer would not have
// spelt (or a text cut right after one) must still load, or not, by the general rules.
TEST(HelperDeserialize, ValuesInTheWrittenLayoutFollowTheGeneralRules) {
  // The helper writes a default record and swaps the text of one element, leaving the surrounding
  // bytes as Serialize made them. For gold and +5 the line becomes <gold>+5</gold> with its indent
  // intact. The search for the next < finds the closing tag, and an empty value works the same
  // way.
  const auto written = [](const char* element, const std::string& value) {
    std::string text = Helper::Serialize(SaveState{});
    const std::string open = std::string("<") + element + ">";
    const std::size_t begin = text.find(open) + open.size();
    return text.replace(begin, text.find('<', begin) - begin, value);
  };
  struct Case {
    const char* element;
    const char* value;
    std::optional<SaveState> expected;  // nullopt: not a record
  };
  // Several values begin well and then go wrong: falsey starts with false, and 1.5. starts with
  // 1.5. Taking the good prefix and ignoring the rest would load them, so the reader has to check
  // what follows. Others, such as +5, a padded 5 or 0 for a boolean, are never written by
  // Serialize yet are valid.
  const Case cases[] = {
      {"gold", "-2147483648", With([](SaveState& s) { s.gold = std::numeric_limits<std::int32_t>::min(); })},
      {"gold", "2147483648", std::nullopt},
      {"gold", "00000000012", With([](SaveState& s) { s.gold = 12; })},  // more digits than an int has
      {"gold", "+5", With([](SaveState& s) { s.gold = 5; })},
      {"gold", "5 ", With([](SaveState& s) { s.gold = 5; })},
      {"gold", "-", std::nullopt},
      {"gold", "", std::nullopt},
      {"isTutorialWatched", "true", With([](SaveState& s) { s.isTutorialWatched = true; })},
      {"oneTime", "0", With([](SaveState& s) { s.oneTime = false; })},
      {"oneTime", "fals", std::nullopt},
      {"oneTime", "falsey", std::nullopt},
      {"quality", "-2.5", With([](SaveState& s) { s.quality = -2.5f; })},
      {"quality", "1E-05", With([](SaveState& s) { s.quality = 1e-5f; })},
      {"quality", "0.12345678", With([](SaveState& s) { s.quality = 0.12345678f; })},
      {"quality", "1234567.5", With([](SaveState& s) { s.quality = 1234567.5f; })},
      {"quality", "-INF", With([](SaveState& s) { s.quality = -std::numeric_limits<float>::infinity(); })},
      {"quality", "1.5.", std::nullopt},
      {"quality", "--1", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string text = written(c.element, c.value);
    const std::optional<SaveState> loaded = Helper::Deserialize(text);
    // Checking that both sides agree on having a record makes the two dereferences below valid
    // once loaded is known to hold one.
    ASSERT_EQ(loaded.has_value(), c.expected.has_value()) << c.element << " " << c.value << "\n" << text;
    if (loaded) ExpectSameRecord(*loaded, *c.expected, c.value);
  }
  const std::string text = written("gold", "12");
  // The cut keeps 12 and drops the < after it, so the text ends exactly where the value does. A
  // reader must neither look past that end nor accept the number as a finished record.
  EXPECT_FALSE(Helper::Deserialize(text.substr(0, text.find("12<") + 2)).has_value()) << "cut after a value";
}

// Settings values (slider steps, typed sensitivities) take the writer's short road; every float in these
// ranges must still come out in the shortest spelling and read back bit for bit.
TEST(HelperRoundTrip, SettingsRangeFloatsAreShortestAndExact) {
  struct Case {
    float value;
    const char* expected;
  };
  // These are short decimals that a float holds only approximately, so printing too many digits
  // would show up as 0.3499999 or similar. 1.0f / 3 needs eight digits to be told from its
  // neighbours.
  const Case cases[] = {
      {0.35f, "0.35"},          {3.7f, "3.7"},           {0.001f, "0.001"},       {0.0015f, "0.0015"},
      {999999.9f, "999999.9"},  {9999999.0f, "9999999"}, {123456.7f, "123456.7"}, {0.1f, "0.1"},
      {1.0f / 3, "0.33333334"}, {0.3f, "0.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredSensitivity(c.value), c.expected) << c.value;
  // Each start opens a run of 20000 neighbouring floats. At 9000000 neighbours are 1 apart, so
  // that run ends at 9019999, below 1e7, where the exponent form can begin. A new start has to
  // keep its run within the fixed-notation range.
  for (float start : {0.001f, 0.5f, 1.0f, 3.0f, 1000.0f, 9000000.0f}) {
    float value = start;
    for (int i = 0; i < 20000; ++i, value = std::nextafter(value, INFINITY)) {
      // In this range the stored form is fixed notation, which the standard library spells shortest too.
      char shortest[64];
      // Without a precision argument to_chars gives the shortest digits that read back to the same
      // float. It writes no terminator, so the string below is built from the returned end
      // pointer.
      const char* end =
          std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::fixed).ptr;
      // An ASSERT ends the test at the first mismatch; one mistake could otherwise print a failure
      // for many of the 120000 values.
      ASSERT_EQ(StoredSensitivity(value), std::string(shortest, static_cast<std::size_t>(end - shortest)))
          << "bits " << std::hex << std::bit_cast<std::uint32_t>(value);
    }
  }
}

TEST(HelperRoundTrip, EveryFloatBitPatternReadsBackExactly) {
  // The fixed seed repeats the same inputs on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 random(20240611u);
  // The default range covers every 32-bit value, so the casts below also produce infinities and
  // NaNs: about one pattern in 256 has the exponent that marks them.
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 25000; ++i) {
    SaveState state;
    state.mouseSensitivity = std::bit_cast<float>(bits(random));
    state.quality = std::bit_cast<float>(bits(random));
    state.musicLevel = std::bit_cast<float>(bits(random));
    // The mask clears the sign and the exponent and keeps the 23 fraction bits, which leaves a
    // positive denormal or zero.
    state.soundLevel = std::bit_cast<float>(bits(random) & 0x007FFFFFu);  // denormals are rare otherwise
    state.gold = static_cast<std::int32_t>(bits(random));
    const std::string text = Helper::Serialize(state);
    const std::optional<SaveState> loaded = Helper::Deserialize(text);
    ASSERT_TRUE(loaded.has_value()) << text;
    ExpectSameRecord(*loaded, state, text);
    // ExpectSameRecord returns here even after it has recorded a failure, so this check stops the
    // loop at the first bad record.
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
