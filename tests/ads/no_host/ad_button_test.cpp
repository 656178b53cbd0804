// Unlock buttons without a JVM (AdTag clear, outside the editor, so a click is paid at once): how each key
// type is derived, what the unlock stores, and when the button hides.
#include "ads/ad_button.h"

#include <gtest/gtest.h>

#include <cctype>

#include "tests/ads/facade_fixture.h"

namespace {

using adstest::kFrame;
using adstest::Lines;
using adstest::SceneOf;
using engine::Log;

// 32 lower-case hexadecimal digits in hyphen-separated groups of 8, 4, 4, 4 and 12.
bool IsGuidText(const std::string& text) {
  // 32 digits and 4 hyphens make 36 characters.
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // Each hyphen follows its group: 8 digits put the first at index 8, and groups of 4 put the
    // next at 13, 18 and 23, leaving 12 digits up to index 35.
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    // The cast matters because isdigit is undefined for negative char values. Upper-case digits
    // are rejected.
    if (hyphen ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

// The fields text must not be empty, as it follows a comma in the JSON.
std::string ButtonObject(const std::string& name, const std::string& fields) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Button"}, {"type": "ADButton", )" + fields +
         "}]}";
}

std::string Parent(const std::string& name, const std::string& children) {
  return R"({"name": ")" + name + R"(", "children": [)" + children + "]}";
}

class ADButtonTest : public adstest::FacadeTest {
 protected:
  // The facade starts before any shop scene, which makes Startup build index 0.
  void SetUp() override {
    FacadeTest::SetUp();
    StartFacade();
  }
  // Loads the shop scene (build index 1) with `objects`; its buttons are created anew each time.
  void LoadShop(const std::string& objects) {
    engine().scenes().AddSceneText("Shop", SceneOf(objects));
    ASSERT_TRUE(engine().scenes().LoadNow("Shop"));
    // Drops whatever loading wrote, so a test can compare the log with the lines of a click alone.
    Log::Clear();
  }
  ADButton* ButtonAt(const std::string& path) { return At(path)->GetComponent<ADButton>(); }
};

TEST_F(ADButtonTest, GuidKeyIsNewAtEveryCreationAndTheUnlockLastsUntilTheNext) {
  // The scene supplies a key on purpose: type 0 replaces it with a generated one, already in place
  // before the first frame.
  LoadShop(ButtonObject("Skin", R"("adKeyType": 0, "key": "from the scene")"));
  const std::string firstKey = ButtonAt("Skin")->key;
  EXPECT_TRUE(IsGuidText(firstKey)) << firstKey;
  ASSERT_TRUE(Tap("Skin"));
  EXPECT_EQ(engine().prefs().GetInt(firstKey), 1);

  LoadShop(ButtonObject("Skin", R"("adKeyType": 0)"));
  const std::string secondKey = ButtonAt("Skin")->key;
  EXPECT_TRUE(IsGuidText(secondKey)) << secondKey;
  EXPECT_NE(secondKey, firstKey) << "a new key at each creation";
  // Hiding happens during a frame, so the button has to live through one before being visible
  // proves it locked.
  engine().Frame(kFrame);
  EXPECT_TRUE(Active("Skin")) << "locked again after its next creation";
  ASSERT_TRUE(Tap("Skin"));
  EXPECT_EQ(engine().prefs().GetInt(secondKey), 1);
  EXPECT_EQ(engine().prefs().GetInt(firstKey), 1) << "each creation leaves its own key in the store";
}

TEST_F(ADButtonTest, ParentNameKeyIsSharedByParentsOfTheSameName) {
  const std::string scene = Parent("Slot", ButtonObject("Unlock", R"("adKeyType": 1)")) + "," +
                            Parent("Slot", ButtonObject("Unlock", R"("adKeyType": 1)"));
  LoadShop(scene);
  // Both objects have the path Slot/Unlock, so they are found by type, not by path.
  auto buttons = engine().FindObjectsOfType<ADButton>();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->key, "Slot");
  EXPECT_EQ(buttons[1]->key, "Slot");
  ASSERT_TRUE(buttons[0]->GetComponent<engine::Button>()->Click());
  // The whole sequence of a paid click: the request, the unlock, then the end notification, all
  // before the next frame.
  EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowReward:Reward", "解锁", adstest::kEndLine}));
  EXPECT_TRUE(buttons[1]->gameObject().activeSelf() && buttons[0]->gameObject().activeSelf())
      << "hidden only from the next frame";
  engine().Frame(kFrame);
  EXPECT_FALSE(buttons[0]->gameObject().activeSelf());
  EXPECT_FALSE(buttons[1]->gameObject().activeSelf()) << "unlocking one hides both";

  LoadShop(scene);
  engine().Frame(kFrame);
  // The key Slot is still stored as 1, so the new buttons hide as well. The search skips inactive
  // objects, hence the empty result.
  EXPECT_TRUE(engine().FindObjectsOfType<ADButton>().empty()) << "hidden from the first frame after creation";
}

TEST_F(ADButtonTest, InputKeyIsTheScenesAndSurvivesRecreation) {
  LoadShop(ButtonObject("Map2", R"("adKeyType": 2, "key": "map2_unlocked")"));
  EXPECT_EQ(ButtonAt("Map2")->key, "map2_unlocked");
  engine().Frame(kFrame);
  EXPECT_TRUE(Active("Map2")) << "locked while the key is absent";
  // A present key with another value must not hide the button; the tap below then overwrites this
  // 2 with 1.
  engine().prefs().SetInt("map2_unlocked", 2);
  engine().Frame(kFrame);
  EXPECT_TRUE(Active("Map2")) << "only 1 means unlocked";
  ASSERT_TRUE(Tap("Map2"));
  EXPECT_TRUE(Active("Map2"));
  engine().Frame(kFrame);
  EXPECT_FALSE(Active("Map2"));
  EXPECT_FALSE(Tap("Map2")) << "a hidden button takes no clicks";
}

TEST_F(ADButtonTest, WithoutAFacadeAClickDoesNothing) {
  LoadShop(ButtonObject("Map2", R"("adKeyType": 2, "key": "map2_unlocked")"));
  engine().Destroy(AdEmpty::Instance->gameObject());
  // The frame lets the destruction take effect before Instance is checked.
  engine().Frame(kFrame);
  ASSERT_FALSE(AdEmpty::Instance);
  // True means that the button took the click, not that anything was unlocked.
  EXPECT_TRUE(Tap("Map2"));
  // HasKey tells a key that was not written from one stored as 0.
  EXPECT_FALSE(engine().prefs().HasKey("map2_unlocked"));
}

}  // namespace
