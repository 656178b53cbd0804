// The privacy overlay as the start-up scene ships it, with the packaged documents: opening, closing and
// opening another, the same twice, a copy brought by a later scene, and a name outside the table.
#include "ads/extra_info_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/ad_extra_types.h"
#include "platform/engine/scrollbar.h"
#include "tests/ads/facade_fixture.h"
#include "tests/ads/startup_object.h"

namespace {

using adstest::SceneOf;
using engine::Log;

constexpr char kMenu[] = "ExtraInfoModule/ExtraInfoPanel";
constexpr char kReader[] = "ExtraInfoModule/ShowInfoPanel";
constexpr char kContent[] = "ExtraInfoModule/ShowInfoPanel/Viewport/txtContent";
constexpr char kScrollbar[] = "ExtraInfoModule/ShowInfoPanel/Scrollbar";

// Reads in binary mode so that line ends stay as they are in the file. A file that cannot be
// opened gives an empty string, not an error.
std::string Document(const std::string& name) {
  std::ifstream in(
      std::filesystem::path(DOSSIER_ASSETS_DIR) / "resources" / "隐私政策清单文本" / (name + ".txt"),
      std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ExtraInfoModuleTest : public adstest::FacadeTest {
 protected:
  // The module's type has to be registered before SetUp loads the scene that contains it.
  void StartEngine(bool editor = false) override {
    FacadeTest::StartEngine(editor);
    RegisterAdExtraTypes(engine().registry());
  }
  // Every test begins with the start-up module loaded and one frame past its creation, so its
  // start has run. The log is cleared last, which lets a test demand an empty log for its own
  // steps.
  void SetUp() override {
    FacadeTest::SetUp();
    Load("Startup", SceneOf(adstest::StartupObject("ExtraInfoModule")));
    engine().Frame(adstest::kFrame);
    Log::Clear();
  }
  // Valid once SetUp has loaded the scene; the instance is dereferenced without a check.
  ExtraInfoModule& Module() { return *ExtraInfoModule::Instance(); }
  std::string Content() { return At(kContent)->GetComponent<engine::Text>()->text; }
  engine::Scrollbar& Scrollbar() { return *At(kScrollbar)->GetComponent<engine::Scrollbar>(); }
  // An operation as a control or the scenario driver reaches it.
  void Call(const std::string& operation, const std::string* argument = nullptr) {
    // The type is taken from the module itself, and the operation is then found by name. The
    // argument goes as a pointer, so null can stand for no argument at all.
    Module().type()->FindOperation(operation)->call(Module(), argument);
  }
};

TEST_F(ExtraInfoModuleTest, ADocumentOpensInTheReaderAndClosingGoesBackToTheMenuFromTheStart) {
  EXPECT_FALSE(Active(kMenu)) << "both panels start hidden";
  EXPECT_FALSE(Active(kReader));
  Module().ShowExtraInfoPanel();
  EXPECT_TRUE(Active(kMenu));
  // Three buttons lead to three documents: btnPermissionList to 权限清单, btnInfoList to 第三方共享个人信息清单
  // and btnPersonalInfo to 个人信息收集.
  ASSERT_TRUE(Tap(std::string(kMenu) + "/btnPermissionList"));
  EXPECT_FALSE(Active(kMenu));
  EXPECT_TRUE(Active(kReader));
  EXPECT_EQ(Content(), Document("权限清单"));
  // A phrase known to be in the document guards the comparison above, which would also hold if
  // both texts were empty.
  EXPECT_NE(Content().find("网络访问"), std::string::npos);

  // The position 0.3 and the size 0.2 both differ from 1, so the checks after closing can tell
  // that the two were reset.
  Scrollbar().set_value(0.3f);  // the player scrolled down
  Scrollbar().size = 0.2f;
  ASSERT_TRUE(Tap(std::string(kReader) + "/btnClose"));
  EXPECT_TRUE(Active(kMenu)) << "closing the reader always returns to the menu";
  EXPECT_FALSE(Active(kReader));
  EXPECT_EQ(Content(), "");
  EXPECT_EQ(Scrollbar().value(), 1) << "back to the start of the text";
  EXPECT_EQ(Scrollbar().size, 1);

  ASSERT_TRUE(Tap(std::string(kMenu) + "/btnInfoList"));
  EXPECT_EQ(Content(), Document("第三方共享个人信息清单"));
  ASSERT_TRUE(Tap(std::string(kReader) + "/btnClose"));
  ASSERT_TRUE(Tap(std::string(kMenu) + "/btnPersonalInfo"));
  EXPECT_EQ(Content(), Document("个人信息收集"));
  ASSERT_TRUE(Tap(std::string(kReader) + "/btnClose"));
  ASSERT_TRUE(Tap(std::string(kMenu) + "/btnClose"));
  EXPECT_FALSE(Active(kMenu)) << "the menu's own close";
  // Covers the whole walk since SetUp: none of the three documents was reported as not found.
  EXPECT_TRUE(Log::TakeTexts().empty());
}

TEST_F(ExtraInfoModuleTest, TheSameDocumentTwiceIsLoadedAgain) {
  const std::string name = "btnPersonalInfo";
  Call("OpenShowInfoPanel", &name);
  // Overwrites the shown text behind the module's back. If the second call skipped a name that is
  // already open, "stale" would remain.
  At(kContent)->GetComponent<engine::Text>()->text = "stale";
  Call("OpenShowInfoPanel", &name);
  EXPECT_EQ(Content(), Document("个人信息收集"));
}

TEST_F(ExtraInfoModuleTest, ANameOutsideTheTableIsLoggedAndTheReaderOpensWithWhatItHad) {
  Module().ShowExtraInfoPanel();
  const std::string name = "btnNothing";
  // A failed look-up does not stop the switch of panels: the menu closes and the reader opens, and
  // just the text stays unchanged.
  Call("OpenShowInfoPanel", &name);
  EXPECT_EQ(Log::TakeTexts(), adstest::Lines{"未找到文本"});
  EXPECT_TRUE(Active(kReader));
  EXPECT_FALSE(Active(kMenu));
  // No document was opened earlier in this test, so the text the reader had is the empty one.
  EXPECT_EQ(Content(), "") << "empty, as the scene has it";
}

TEST_F(ExtraInfoModuleTest, ACopyFromALaterSceneGoesAndTheFirstKeepsItsPanelsAndListeners) {
  ExtraInfoModule* first = &Module();
  engine().scenes().AddSceneText("Menu", SceneOf(adstest::StartupObject("ExtraInfoModule")));
  // LoadScene takes effect in the frame that follows, so the copy does not exist yet when this
  // returns.
  engine().scenes().LoadScene("Menu");
  engine().Frame(adstest::kFrame);  // the copy is created, and destroyed at the end of the frame
  auto copies = engine().FindObjectsOfType<ExtraInfoModule>(true);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies.front(), first);
  EXPECT_EQ(ExtraInfoModule::Instance(), first);
  first->ShowExtraInfoPanel();
  // Tapping checks the wiring as well as the panels: had the departing copy taken the listeners
  // with it, the menu would show but the button would do nothing.
  ASSERT_TRUE(Tap(std::string(kMenu) + "/btnPermissionList"));
  EXPECT_TRUE(Active(kReader)) << "the first module's buttons still work";
}

TEST_F(ExtraInfoModuleTest, ShowingOnACopyAboutToGoShowsTheRegisteredMenu) {
  engine::GameObject& holder = engine().CreateGameObject("Copy");
  // The first module stays registered when a second one is added by hand. This copy has no panels
  // of its own, so showing must go through the registered module.
  auto* copy = holder.AddComponent<ExtraInfoModule>();
  // Called before a frame runs, while the copy still exists. After the frame below, its whole
  // object is gone, not just the component.
  copy->ShowExtraInfoPanel();
  EXPECT_TRUE(Active(kMenu));
  engine().Frame(adstest::kFrame);
  EXPECT_FALSE(engine().FindPath("Copy")) << "the copy removed its object";
}

}  // namespace
