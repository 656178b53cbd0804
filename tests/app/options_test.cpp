// The command line: what each option sets, and the combinations and values it refuses.
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// Passes argument lists to app::ParseOptions and checks the fields it fills or the exact reason it
// gives for refusing.
TEST(Options, HostOptionsActWithTheJvmHost) {
  app::Options options;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--host", "jvm", "--platform", "OPPO", "--ad-tag"}, options, error))
      << error;
  EXPECT_EQ(options.host, "jvm");
  EXPECT_EQ(options.platform, "OPPO");
  EXPECT_TRUE(options.adTag);
}

TEST(Options, RefusedWithAReason) {
  struct Case {
    Args args;
    std::string error;
  };
  // The host dependency is judged on the whole line: "--platform mi" before "--host jvm" fails
  // only for its lower-case value. When both desktop options lack their host, the message names
  // --ad-tag.
  const Case cases[] = {
      {{"--platform", "MI"}, "--platform configures the desktop host: it needs --host jvm"},
      {{"--ad-tag"}, "--ad-tag configures the desktop host: it needs --host jvm"},
      {{"--host", "none", "--ad-tag", "--platform", "VIVO"},
       "--ad-tag configures the desktop host: it needs --host jvm"},
      {{"--platform", "mi", "--host", "jvm"}, "--platform takes VIVO, MI or OPPO"},
      {{"--host", "android"}, "--host takes none or jvm"},
      {{"--dt", "0"}, "--dt takes seconds per frame, more than 0 and at most 1"},
      {{"--script"}, "--script needs a value"},
      {{"--bogus"}, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    // New for each case, so nothing set by one refused line can influence the next.
    app::Options options;
    std::string error;
    EXPECT_FALSE(app::ParseOptions(c.args, options, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
