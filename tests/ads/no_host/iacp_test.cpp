// The cross-promotion button as its prefab ships it: a different icon at every update, the first link before
// the first update, the schedule frozen with the world, and the fault rules for few icons and other schemes.
#include "ads/iacp.h"

#include <gtest/gtest.h>

#include "ads/ad_extra_types.h"
#include "platform/backend/null_backend.h"
#include "platform/engine/image.h"
#include "platform/engine/sprite.h"
#include "tests/ads/facade_fixture.h"

namespace {

using adstest::SceneOf;
using engine::Log;

// Tests place the prefab with their own overrides and then look at its effects: the sprite shown,
// the links handed to the backend, and the log lines its updates write.
class IACPTest : public adstest::FacadeTest {
 protected:
  void StartEngine(bool editor = false) override {
    FacadeTest::StartEngine(editor);
    RegisterAdExtraTypes(engine().registry());
  }
  // The prefab, with `overrides` for its IACP component (e.g. "\"gameLinks\": [...]").
  IACP& Place(const std::string& overrides = "") {
    // An empty object name in the override addresses the prefab's root, where the IACP component
    // sits. A further call loads the scene anew, so a reference returned earlier should not be
    // used after it.
    Load("Menu",
         SceneOf(R"({"prefab": "prefabs/ads/iacp.json", "overrides": [{"object": "", "type": "IACP")" +
                 (overrides.empty() ? "" : ", " + overrides) + "}]}"));
    return *At("IACP")->GetComponent<IACP>();
  }
  // "none" means that no override sprite is set, which is the state before the first update.
  std::string Shown() {
    const auto& icon = At("IACP")->GetComponent<engine::Image>()->overrideSprite;
    return icon ? icon->name() : "none";
  }
  // Reads gameIndex through the type's field table, which prints it as text to be parsed back.
  int Index(const IACP& iacp) { return std::stoi(iacp.type()->FindField("gameIndex")->print(&iacp)); }
  // Returned by reference so that tests can clear the list between steps. The cast throws if the
  // engine runs on another backend.
  std::vector<std::string>& Opened() {
    return dynamic_cast<backend::NullBackend&>(engine().backend()).openedUrls;
  }
  // Counts the "yoho" lines since the last reading. The whole log is emptied on the way, so two
  // calls in a row give the count and then 0.
  int Yohos() {
    int count = 0;
    for (const auto& line : Log::TakeTexts()) count += line == "yoho" ? 1 : 0;
    return count;
  }
};

TEST_F(IACPTest, ThePressBeforeTheFirstUpdateOpensTheFirstLink) {
  IACP& iacp = Place();
  ASSERT_TRUE(Tap("IACP"));
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.com/dossier/games/night-launch"});
  EXPECT_EQ(Shown(), "none") << "no icon drawn yet; the button's own sprite shows";
  EXPECT_EQ(Index(iacp), 0);
}

TEST_F(IACPTest, EveryUpdateShowsAnotherIconThanTheLastAndThePressFollowsIt) {
  IACP& iacp = Place();
  // With three or more icons, at least two remain to choose from after the current one is left
  // out, so the updates are a real draw.
  ASSERT_GE(iacp.gameIcons.size(), 3u);
  engine().Frame(adstest::kFrame);
  // The index starts at 0 and an update leaves out the current one, so the first draw cannot give
  // 0.
  EXPECT_NE(Index(iacp), 0) << "the first drawn icon is never the first of the list";
  std::string last = Shown();
  // Many rounds are needed because the choice is random. With three icons, a draw that allowed
  // repeats would get through 60 updates with a chance of (2/3)^60, about 3 in 100 billion.
  for (int i = 0; i < 60; ++i) {
    iacp.UpdateInAppPromtion();
    EXPECT_NE(Shown(), last) << "update " << i;
    last = Shown();
    EXPECT_EQ(last, iacp.gameIcons[static_cast<size_t>(Index(iacp))]->name());
  }
  Opened().clear();
  iacp.InAppPromotion();
  EXPECT_EQ(Opened(), std::vector<std::string>{iacp.gameLinks[static_cast<size_t>(Index(iacp))]});
}

TEST_F(IACPTest, ItCyclesEveryThreeSecondsOfGameTimeAndFreezesWithTheWorld) {
  Place();
  engine().Frame(adstest::kFrame);
  EXPECT_GE(Yohos(), 1) << "the first update at once";
  // With the frame above this makes 171 frames, 2.85 s at sixty a second. The twelve below bring
  // it to 183 frames, 3.05 s, so the update due at 3 s falls among them.
  for (int i = 0; i < 170; ++i) engine().Frame(adstest::kFrame);  // 2.85 s
  EXPECT_EQ(Yohos(), 0);
  for (int i = 0; i < 12; ++i) engine().Frame(adstest::kFrame);
  EXPECT_GE(Yohos(), 1) << "the next at 3 s";
  engine().time().set_timeScale(0);
  // At normal speed 400 frames would last over 6 s and bring two more updates. At scale 0 no game
  // time passes, so none may come.
  for (int i = 0; i < 400; ++i) engine().Frame(adstest::kFrame);
  EXPECT_EQ(Yohos(), 0) << "paused with the world";
}

TEST_F(IACPTest, OneIconIsShownAndTheDrawingStopsAndNoIconsDoNothing) {
  IACP& one = Place(R"("gameIcons": ["textures/ads/promo_2.png"])");
  engine().Frame(adstest::kFrame);
  EXPECT_EQ(Shown(), "promo_2");
  // The repeating call has to be cancelled: with a single icon there is no other one to change to.
  EXPECT_FALSE(one.IsInvoking("UpdateInAppPromtion"));
  EXPECT_EQ(Yohos(), 0) << "nothing drawn, so no endless draw";

  // With no icons the sprite stays unset, and the repeating call stops as well.
  IACP& none = Place(R"("gameIcons": [])");
  engine().Frame(adstest::kFrame);
  EXPECT_EQ(Shown(), "none");
  EXPECT_FALSE(none.IsInvoking("UpdateInAppPromtion"));
}

TEST_F(IACPTest, OnlyWebLinksAreOpenedAndAMissingLinkIsLogged) {
  struct Case {
    const char* link;
    bool opened;
  };
  const Case cases[] = {{"https://example.com/a", true},  {"HTTP://example.com/b", true},
                        {"market://details?id=x", false}, {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},   {"", false}};
  for (const Case& c : cases) {
    // No frame runs before the press, so the index is still 0 and the single link of the case is
    // the one used.
    IACP& iacp = Place(std::string(R"("gameLinks": [")") + c.link + R"("])");
    Opened().clear();
    Log::Clear();
    iacp.InAppPromotion();
    EXPECT_EQ(Opened().size(), c.opened ? 1u : 0u) << c.link;
    EXPECT_EQ(Log::TakeTexts().size(), c.opened ? 0u : 1u) << "a refusal is logged: " << c.link;
  }
  // With an empty list, index 0 is already past the end. The press must open nothing instead of
  // reading a link.
  IACP& iacp = Place(R"("gameLinks": [])");
  iacp.InAppPromotion();
  EXPECT_TRUE(Opened().empty());
}

}  // namespace
