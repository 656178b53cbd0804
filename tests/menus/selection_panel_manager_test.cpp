// The selection tabs on a small panel: tab switching with pictures and native ads, the chest reward handed
// to the chest module each time the panel shows and paid when the chest is tapped open, the reward-video bonus
// paid through the facade, and Back.
#include "menus/selection_panel_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_module_manager.h"
#include "ads/chest_panel.h"
#include "platform/engine/image.h"
#include "tests/menus/menu_fixture.h"

namespace {

using Lumo::AdModule::AdModuleManager;
using Lumo::AdModule::ChestPanel;
using menustest::SceneOf;

constexpr char kPanel[] = "Selection";

// The panel starts hidden so that a test decides when its start code runs. Both tab pictures start
// as "off", so an "on" picture comes from the manager. The chest module can be left out to test a
// menu without one.
std::string TabsScene(bool withChestModule = true) {
  return SceneOf(std::string(R"(
    {"name": "MainPanel"},
    {"name": "Selection", "active": false, "components": [
      {"type": "SelectionPanelManager", "weaponSelectionPanel": "Selection/Weapons",
       "mapSelectionPanel": "Selection/Maps", "mainMenuPanel": "MainPanel",
       "inventoryButtonImage": "Selection/InventoryTab", "missionButtonImage": "Selection/MissionTab",
       "tappedInventoryImage": "@inventory on", "unTappedInventory": "@inventory off",
       "tappedMissionImage": "@missions on", "unTappedMission": "@missions off"}],
     "children": [
      {"name": "Weapons"}, {"name": "Maps", "active": false},
      {"name": "InventoryTab", "components": [{"type": "Image", "sprite": "@inventory off"}]},
      {"name": "MissionTab", "components": [{"type": "Image", "sprite": "@missions off"}]}]})") +
                 (withChestModule
                      ? R"(, {"prefab": "prefabs/ads/ad_module.json"})"
                      : ""));
}

class SelectionPanelTest : public menustest::MenuTest {
 protected:
  // The frame after the switch lets the components of the panel start or react before the test
  // looks at them.
  void Show(bool shown) {
    At(kPanel)->SetActive(shown);
    Frames(1);
  }
  // Gives the sprite's name without the "@" of the scene text, or "none" for an image without a
  // sprite, so that a missing picture fails as a plain text mismatch.
  std::string Picture(const std::string& tab) {
    const auto& sprite = At(std::string(kPanel) + "/" + tab)->GetComponent<engine::Image>()->sprite;
    return sprite ? sprite->name() : "none";
  }
};

TEST_F(SelectionPanelTest, TabsSwapPanelsAndPicturesWithoutAClick) {
  OpenMenu(TabsScene());
  Show(true);
  EXPECT_EQ(Picture("InventoryTab"), "inventory on") << "start marks the inventory tab";
  EXPECT_EQ(Picture("MissionTab"), "missions off");
  struct Case {
    std::string handler;
    bool weapons, maps;
    std::string inventory, missions;
  };
  // The rows run in one open menu, each from the state left by the row before. The third repeats
  // the first to show that the map tab can be opened again after a return to the weapons.
  const Case cases[] = {
      {"OnMissionSelection", true, true, "inventory off", "missions on"},  // the map panel covers the shop
      {"OnWeaponSelection", true, false, "inventory on", "missions off"},
      {"OnMissionSelection", true, true, "inventory off", "missions on"},
  };
  for (const Case& c : cases) {
    ResetCounts();
    Call("SelectionPanelManager", c.handler);
    EXPECT_EQ(Active("Selection/Weapons"), c.weapons) << c.handler;
    EXPECT_EQ(Active("Selection/Maps"), c.maps) << c.handler;
    // MainPanel is active in the scene, so false here means that the manager has hidden it.
    EXPECT_FALSE(Active("MainPanel")) << c.handler;
    EXPECT_EQ(Picture("InventoryTab"), c.inventory) << c.handler;
    EXPECT_EQ(Picture("MissionTab"), c.missions) << c.handler;
    EXPECT_EQ(Clicks(), 0) << c.handler;
    EXPECT_EQ(NativeAds(), 1) << c.handler;
  }
}

TEST_F(SelectionPanelTest, EveryShowingHandsTheChestItsRewardWhichPaysWhenTappedOpenAndIsSaved) {
  OpenMenu(TabsScene());
  Show(true);
  // Asserted because the next line dereferences it. The panel is picked when Selection shows,
  // before the chest itself appears.
  ASSERT_TRUE(AdModuleManager::Instance().currentChestPanel) << "the module picked a panel for the reward";
  ChestPanel& panel = *AdModuleManager::Instance().currentChestPanel;
  EXPECT_EQ(panel.rewardString, SelectionPanelManager::kChestText);
  // The reward travels as this action: the selection panel hands it over and the chest runs it on
  // opening, which is when the gold is added.
  ASSERT_TRUE(panel.videoRewardAction);
  // The extra 0.1 s is six frames at 60 per second, a margin so that the check does not fall on
  // the very frame when the delay ends.
  Seconds(SelectionPanelManager::kChestDelay + 0.1);
  EXPECT_TRUE(panel.gameObject().activeSelf()) << "the chest shows after its delay";
  EXPECT_EQ(Record().gold, 0) << "nothing is paid before the chest opens";

  for (int tap = 0; tap < 45; ++tap) {  // without ad services the taps alone open it
    panel.OpenChest();
    Frames(1);
  }
  // Gives the opened chest time to finish before the gold is read.
  Seconds(2);
  EXPECT_EQ(Record().gold, SelectionPanelManager::kBonusGold);
  // The text holds the amount itself, so it has to follow kBonusGold if that constant changes.
  EXPECT_NE(Stored().find("<gold>500</gold>"), std::string::npos) << "earned gold is kept at once";
}

TEST_F(SelectionPanelTest, WithoutAChestModuleTheShowingGoesToADetachedOneThatDoesNothing) {
  OpenMenu(TabsScene(/*withChestModule=*/false));
  Show(true);
  // Looks at the registered pointer directly, while Instance() below still returns a usable object
  // when none is registered. That is why the selection panel can hand over its reward without
  // checking for a module.
  EXPECT_FALSE(AdModuleManager::instance) << "a detached manager never registers";
  EXPECT_FALSE(AdModuleManager::Instance().currentChestPanel);
  EXPECT_EQ(Record().gold, 0);
}

TEST_F(SelectionPanelTest, PlusPaysThroughTheFacadeAtOnceWithoutAdServices) {
  OpenMenu(TabsScene());
  Show(true);
  // Clears the lines of the opening, because the comparison at the end is with the complete list
  // and one extra line would fail it.
  ResetCounts();
  Call("SelectionPanelManager", "OnPlusButton");
  // The chest also holds a reward of the same size since the panel was shown, but it has not been
  // opened, so this gold comes from the plus button alone.
  EXPECT_EQ(Record().gold, SelectionPanelManager::kBonusGold) << "AdTag clear: the facade answers at once";
  EXPECT_NE(Stored().find("<gold>500</gold>"), std::string::npos) << "watched gold is kept at once";
  EXPECT_EQ(engine_.time().timeScale(), 1) << "the answer lets the world run again";
  // The order counts too: the request is logged before the end line of the facade.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ADShowReward:Reward", adstest::kEndLine}));
}

TEST_F(SelectionPanelTest, BackShowsTheMapPanelAndHidesItself) {
  OpenMenu(TabsScene());
  Show(true);
  Call("SelectionPanelManager", "OnBackButton");
  EXPECT_FALSE(Active(kPanel));
  // Maps lies under the panel that has just been hidden, so it is not active in the hierarchy.
  // Only its own flag can show that it will be visible when Selection opens again.
  EXPECT_TRUE(At("Selection/Maps")->activeSelf());
  EXPECT_FALSE(Active("MainPanel"));
}

}  // namespace
