// Every prefab of the ad layer builds without a reported problem next to the start-up scene's persistent
// objects (which the privacy button calls), and the chest module's references land on its own panels.
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ad_extra_types.h"
#include "ads/ad_module_manager.h"
#include "ads/chest_panel.h"
#include "platform/engine/image.h"
#include "tests/ads/facade_fixture.h"
#include "tests/ads/startup_object.h"

namespace {

// Prefabs name their components by type, so the ad module and extra types must be in the registry
// before one is built. They are added after the base call because that call sets up the engine
// whose registry they go into.
class AdsPrefabsTest : public adstest::FacadeTest {
 protected:
  void StartEngine(bool editor = false) override {
    FacadeTest::StartEngine(editor);
    RegisterAdModuleTypes(engine().registry());
    RegisterAdExtraTypes(engine().registry());
  }
};

TEST_F(AdsPrefabsTest, EveryPrefabBuildsCleanly) {
  Load("Startup",
       adstest::SceneOf(adstest::StartupObject("AdEmpty") + "," + adstest::StartupObject("ExtraInfoModule")));
  const std::filesystem::path root = std::filesystem::path(DOSSIER_ASSETS_DIR) / "prefabs";
  int built = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root / "ads")) {
    // Taken relative to the parent of the prefab folder, so the name starts with "prefabs/ads/",
    // the form Instantiate is given in the next test.
    const std::string prefab = std::filesystem::relative(entry.path(), root.parent_path()).string();
    engine::GameObject* object = engine().Instantiate(prefab);
    ASSERT_NE(object, nullptr) << prefab;
    std::string problems;
    // Gathers the problems into one message, so a failing prefab reports its whole list at once.
    for (const auto& p : engine().scenes().lastProblems()) problems += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << prefab << problems;
    // Removed, with a frame to complete it, before the next prefab is built, so that prefabs do
    // not meet each other's objects.
    engine().Destroy(*object);
    engine().Frame(adstest::kFrame);
    ++built;
  }
  // An empty folder would pass the loop without checking anything; this lower bound rules that
  // out.
  EXPECT_GE(built, 5);
}

TEST_F(AdsPrefabsTest, EachChestPanelRefersToItsOwnParts) {
  engine::GameObject* module = engine().Instantiate("prefabs/ads/ad_module.json");
  ASSERT_NE(module, nullptr);
  for (const char* name : {"ChestPanel_H", "ChestPanel_V"}) {
    auto* panel = module->transform().Find(name)->gameObject().GetComponent<Lumo::AdModule::ChestPanel>();
    ASSERT_NE(panel, nullptr) << name;
    // Both panels have parts with the same names, so only the full path shows whether a reference
    // crossed from one panel to the other.
    const std::string prefix = std::string("AdModuleManager/") + name + "/";
    EXPECT_EQ(panel->TipRewardPanel->path(), prefix + "TipRewardPanel");
    EXPECT_EQ(panel->progressBar->gameObject().path(), prefix + "Bar/Fill");
    EXPECT_EQ(panel->openChestButton->gameObject().path(), prefix + "TapButton");
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "hidden until the manager shows it";
  }
}

}  // namespace
