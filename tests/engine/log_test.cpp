/*
 * Checks how the log fills numbered placeholders and what its sink records while logging is off.
 */
#include "platform/engine/log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, FormatReplacesNumberedPlaceholders) {
  struct Case {
    const char* pattern;
    std::string expected;
  };
  const Case cases[] = {
      {"{0} of {1}", "3 of 7"},
      {"{1}{0}", "73"},
      {"{2} stays", "{2} stays"},
      {"{x} {} {", "{x} {} {"},
  };
  // All patterns get the arguments 3 and 7, so {1}{0} gives 73, while {2} has no argument and
  // stays as text.
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Log::Format(c.pattern, 3, 7), c.expected) << c.pattern;
  }
}

TEST(Log, SinkKeepsSuppressedLines) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::Clear();
  engine::Log::Info("one");
  engine::Log::SetEnabled(false);
  engine::Log::Warning("two");
  // Switched back on because the setting is static and outlives this test.
  engine::Log::SetEnabled(true);
  auto lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].suppressed);
  EXPECT_TRUE(lines[1].suppressed) << "a line written while off is still recorded, marked";
  EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
}

}  // namespace
