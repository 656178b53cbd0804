// plat against the desktop host, which decides the store platform: the object stays only on OPPO.
#include "ads/plat.h"

#include <gtest/gtest.h>

#include "tests/ads/facade_host_fixture.h"

namespace {

using adstest::Lines;

// Runs one scene under three store platform names and checks whether the object carrying the
// component is still active after its first frame. Host, engine and facade are set up in that
// order for each case before the scene loads.
class PlatTest : public adstest::FacadeHostTest {};

TEST_F(PlatTest, HidesItsObjectAtStartExceptOnOppo) {
  struct Case {
    std::string platformName;
    bool activeAfterStart;
    Lines lines;
  };
  const Case cases[] = {
      {"VIVO", false, {"成功设置"}},
      {"MI", false, {"成功设置"}},
      {"OPPO", true, {}},
  };
  for (const Case& c : cases) {
    UseHost({.platformName = c.platformName});
    StartEngine();
    StartFacade();
    Load("MainMenu", adstest::SceneOf(R"({"name": "Menu", "children": [
                                           {"name": "OppoOnly", "components": [{"type": "plat"}]}]})"));
    // Drops what set-up and loading logged, so the comparison below sees only the lines of the
    // frame.
    engine::Log::Clear();
    EXPECT_TRUE(Active("Menu/OppoOnly")) << c.platformName << ": untouched until it starts";
    // The component acts in this frame, not while loading, which is why the object is checked on
    // both sides of it.
    engine().Frame(adstest::kFrame);
    EXPECT_EQ(Active("Menu/OppoOnly"), c.activeAfterStart) << c.platformName;
    EXPECT_TRUE(Active("Menu")) << c.platformName << ": only its own object";
    EXPECT_EQ(engine::Log::TakeTexts(), c.lines) << c.platformName;
  }
}

}  // namespace
