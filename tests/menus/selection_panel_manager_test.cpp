// The selection tabs on a small panel: tab switching with pictures and native ads, the chest reward handed
// to the chest module each time the panel shows (its guard refusing for now), the reward-video bonus paid
// through the facade, and Back.
#include "menus/selection_panel_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_module_manager.h"
#include "platform/engine/image.h"
#include "tests/menus/menu_fixture.h"

namespace {

using menustest::SceneOf;

constexpr char kPanel[] = "Selection";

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
                      ? R"(, {"name": "AdModuleManager", "components": [{"type": "AdModuleManager"}]})"
                      : ""));
}

class SelectionPanelTest : public menustest::MenuTest {
 protected:
  void Show(bool shown) {
    At(kPanel)->SetActive(shown);
    Frames(1);
  }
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
    EXPECT_FALSE(Active("MainPanel")) << c.handler;
    EXPECT_EQ(Picture("InventoryTab"), c.inventory) << c.handler;
    EXPECT_EQ(Picture("MissionTab"), c.missions) << c.handler;
    EXPECT_EQ(Clicks(), 0) << c.handler;
    EXPECT_EQ(NativeAds(), 1) << c.handler;
  }
}

TEST_F(SelectionPanelTest, EveryShowingHandsTheChestItsRewardWhichPaysOnceAndIsSaved) {
  OpenMenu(TabsScene());
  AdModuleManager& chest = AdModuleManager::Instance();
  EXPECT_FALSE(chest.videoRewardAction) << "nothing before the panel shows";
  Show(true);
  EXPECT_EQ(chest.rewardString, SelectionPanelManager::kChestText);
  chest.videoRewardAction = nullptr;
  Show(false);
  Show(true);
  ASSERT_TRUE(chest.videoRewardAction) << "registered again on the second showing";
  Seconds(1);
  EXPECT_EQ(Record().gold, 0) << "the guard refuses the chest until the chest panel exists";

  chest.videoRewardAction();  // the chest opens: it runs its one registered reward once
  EXPECT_EQ(Record().gold, SelectionPanelManager::kBonusGold);
  EXPECT_NE(Stored().find("<gold>500</gold>"), std::string::npos) << "earned gold is kept at once";
}

TEST_F(SelectionPanelTest, WithoutAChestModuleTheShowingGoesToADetachedOneThatDoesNothing) {
  OpenMenu(TabsScene(/*withChestModule=*/false));
  Show(true);
  EXPECT_FALSE(AdModuleManager::instance) << "a detached manager never registers";
  EXPECT_FALSE(AdModuleManager::Instance().videoRewardAction);
  EXPECT_EQ(Record().gold, 0);
}

TEST_F(SelectionPanelTest, PlusPaysThroughTheFacadeAtOnceWithoutAdServices) {
  OpenMenu(TabsScene());
  Show(true);
  ResetCounts();
  Call("SelectionPanelManager", "OnPlusButton");
  EXPECT_EQ(Record().gold, SelectionPanelManager::kBonusGold) << "AdTag clear: the facade answers at once";
  EXPECT_NE(Stored().find("<gold>500</gold>"), std::string::npos) << "watched gold is kept at once";
  EXPECT_EQ(engine_.time().timeScale(), 1) << "the answer lets the world run again";
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ADShowReward:Reward", adstest::kEndLine}));
}

TEST_F(SelectionPanelTest, BackShowsTheMapPanelAndHidesItself) {
  OpenMenu(TabsScene());
  Show(true);
  Call("SelectionPanelManager", "OnBackButton");
  EXPECT_FALSE(Active(kPanel));
  EXPECT_TRUE(At("Selection/Maps")->activeSelf());
  EXPECT_FALSE(Active("MainPanel"));
}

}  // namespace
