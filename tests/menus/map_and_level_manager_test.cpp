// Map and mission selection on a small missions tab: the lock images of a new installation, choosing
// unlocked and locked missions, unlocking while the menu is open, the map choice, and both loads of the
// mission scene through the loading panel.
#include "menus/level_manager.h"
#include "menus/map_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/slider.h"
#include "tests/menus/menu_fixture.h"

namespace {

using menustest::SceneOf;

constexpr char kStart[] = "Tab/Start";
constexpr char kLoading[] = "Loading";

// `missions` entries under the mission panel, descriptions and highlights for the first five only.
std::string TabScene(int missions = 5) {
  std::string list, descriptions, highlights, describedPaths, highlightPaths;
  // With six missions, Mission5 gets a button and a lock image but no description or highlight,
  // which is the case of a mission that is open yet cannot be chosen.
  for (int i = 0; i < missions; ++i) {
    const std::string n = std::to_string(i);
    // The lock image starts active, so a hidden one means that LevelManager cleared it from the
    // unlock bits. The button has no onClick here, because the manager connects the mission
    // buttons itself.
    list +=
        std::string(i ? ", " : "") + R"({"name": "Mission)" + n + R"(", "components": [{"type": "Button"}],
      "children": [{"name": "LockImage"}]})";
    // The skipped entries are the last ones, so the comma rule above, which depends on i alone,
    // still gives valid lists.
    if (i >= 5) continue;
    descriptions += std::string(i ? ", " : "") + R"({"name": "D)" + n + R"(", "active": false})";
    highlights += std::string(i ? ", " : "") + R"({"name": "H)" + n + R"(", "active": false})";
    describedPaths += std::string(i ? ", " : "") + "\"Tab/Descriptions/D" + n + "\"";
    highlightPaths += std::string(i ? ", " : "") + "\"Tab/Highlights/H" + n + "\"";
  }
  // Both managers sit on one controller and share the Loading panel and its bar, so a load started
  // by map 0 and one started by Start look the same to the tests. The Start button is wired in the
  // scene, unlike the map and mission buttons.
  return SceneOf(
      R"(
    {"name": "Tab", "children": [
      {"name": "Maps", "children": [
        {"name": "Map0", "components": [{"type": "Button"}]}, {"name": "Map1", "components": [{"type": "Button"}]},
        {"name": "Map2", "components": [{"type": "Button"}]}]},
      {"name": "Missions", "children": [)" +
      list + R"(]},
      {"name": "Descriptions", "children": [)" +
      descriptions + R"(]},
      {"name": "Highlights", "children": [)" +
      highlights + R"(]},
      {"name": "Start", "components": [{"type": "Button", "onClick": [
        {"target": "Controller", "call": "LevelManager.OnStartButton"}]}]}]},
    {"name": "Weapons", "active": false},
    {"name": "Loading", "active": false, "children": [{"name": "Bar", "components": [{"type": "Slider"}]}]},
    {"name": "Controller", "components": [
      {"type": "MapManager", "mapContentPanel": "Tab/Maps", "weaponSelectionPanel": "Weapons",
       "mapSelectionPanel": "Tab", "loadingPanel": "Loading", "loadingBar": "Loading/Bar"},
      {"type": "LevelManager", "levelSelectionPanel": "Tab/Missions", "description": [)" +
      describedPaths + R"(], "selectedMissionImage": [)" + highlightPaths +
      R"(], "selectButton": "Tab/Start", "loadingPanel": "Loading", "loadingSlider": "Loading/Bar"}]})");
}

class MapAndLevelTest : public menustest::MenuTest {
 protected:
  // Reads the picture and not the unlock bits; the two can differ while the menu stays open.
  bool Locked(int mission) { return Active("Tab/Missions/Mission" + std::to_string(mission) + "/LockImage"); }
  // A mission counts as chosen when its description and its highlight both show, so a half-made
  // switch between missions is not accepted.
  bool Chosen(int mission) {
    const std::string n = std::to_string(mission);
    return Active("Tab/Descriptions/D" + n) && Active("Tab/Highlights/H" + n);
  }
  // False when the button is missing or refuses the click, so the callers assert it before they
  // check any effect.
  bool TapMission(int mission) { return Tap("Tab/Missions/Mission" + std::to_string(mission)); }
  bool TapMap(int map) { return Tap("Tab/Maps/Map" + std::to_string(map)); }
  std::string Scene() { return engine_.scenes().GetActiveScene().name; }
};

TEST_F(MapAndLevelTest, NewInstallationFreesMissionZeroOnlyAndStoresIt) {
  OpenMenu(TabScene());
  // Mission i is free when bit i of levelUnlocked is set. A new record gets the value 1, which is
  // bit 0 alone, so missions 1 to 4 keep their lock.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Locked(i), i != 0) << "mission " << i;
  EXPECT_NE(Stored().find("<levelUnlocked>1</levelUnlocked>"), std::string::npos) << "bit 0 is in the store";
  EXPECT_FALSE(Interactable(kStart)) << "Start waits for a chosen mission";
}

TEST_F(MapAndLevelTest, LockedMissionAfterAnUnlockedOneKeepsTheEarlierChoiceAndDisablesStart) {
  // 0b101 frees missions 0 and 2 and leaves mission 1 locked between them.
  Record().levelUnlocked = 0b101;
  OpenMenu(TabScene());
  // Taken after opening, because the start of the menu may itself save.
  const std::string stored = Stored();
  ASSERT_TRUE(TapMission(2));
  EXPECT_TRUE(Chosen(2));
  EXPECT_TRUE(Interactable(kStart));
  EXPECT_EQ(Record().currentLevel, 2);
  ResetCounts();
  // Bit 1 is clear, so the tap only disables Start. Mission 2 stays in the record and on the
  // screen, and Start works again only after a free mission is tapped.
  ASSERT_TRUE(TapMission(1));
  EXPECT_EQ(Clicks(), 1) << "a locked mission still clicks";
  EXPECT_TRUE(Chosen(2)) << "the earlier description and highlight stay";
  EXPECT_FALSE(Active("Tab/Descriptions/D1"));
  EXPECT_FALSE(Interactable(kStart));
  EXPECT_EQ(Record().currentLevel, 2);
  ASSERT_TRUE(TapMission(0));
  EXPECT_TRUE(Chosen(0));
  EXPECT_FALSE(Active("Tab/Descriptions/D2")) << "one description at a time";
  EXPECT_FALSE(Active("Tab/Highlights/H2"));
  // The record in memory has moved to mission 0 by now, while the stored text is still the one
  // from the opening.
  EXPECT_EQ(Stored(), stored) << "the choice is not saved";
}

TEST_F(MapAndLevelTest, UnlockingWhileOpenLeavesStaleLocksButTheChoiceFollowsTheBits) {
  OpenMenu(TabScene());
  // Changes the bits in the record only. The images were set when the menu started, whereas a tap
  // reads the bits at that moment, so mission 4 can be chosen under a lock that still shows.
  SaveManager::Instance->UnlockAllLevels();
  EXPECT_TRUE(Locked(4)) << "lock images are as of the menu's opening";
  ASSERT_TRUE(TapMission(4));
  EXPECT_TRUE(Chosen(4));
  EXPECT_EQ(Record().currentLevel, 4);
  EXPECT_TRUE(Interactable(kStart));
  OpenMenu(TabScene());
  EXPECT_FALSE(Locked(4)) << "the next opening shows the new bits";
}

TEST_F(MapAndLevelTest, AMissionWithoutDescriptionIsReportedNotChosen) {
  // In two's complement -1 has all bits set, so mission 5 passes the lock check and only its
  // missing description can stop it.
  Record().levelUnlocked = -1;
  OpenMenu(TabScene(6));
  ASSERT_TRUE(TapMission(1));
  ASSERT_TRUE(TapMission(5));
  EXPECT_EQ(Record().currentLevel, 1);
  EXPECT_TRUE(Chosen(1));
  bool reported = false;
  for (const auto& line : Lines()) reported |= line.find("mission 5 has no description") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST_F(MapAndLevelTest, OtherMapsAreOnlyRememberedMapZeroLoadsTheMission) {
  OpenMenu(TabScene());
  const std::string stored = Stored();
  ASSERT_TRUE(TapMap(2));
  EXPECT_EQ(Record().currentMap, 2);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(NativeAds(), 0) << "choosing a map asks for no ad";
  // More than the two frames that a load takes in these tests, so a load wrongly started for map 2
  // would have changed the scene by now.
  Frames(5);
  EXPECT_FALSE(Active(kLoading)) << "no panel, no load for map 2";
  EXPECT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(Stored(), stored) << "the map is not saved";

  ASSERT_TRUE(TapMap(0));
  EXPECT_EQ(Record().currentMap, 0);
  EXPECT_TRUE(Active(kLoading)) << "the panel shows in the same frame";
  // The load takes two frames: the first fills the bar and the second switches the scene. The bar
  // has to be read between them, because it goes away with the menu scene.
  Frames(1);
  EXPECT_FLOAT_EQ(At("Loading/Bar")->GetComponent<engine::Slider>()->value(), 1) << "loaded: 0.9 / 0.9";
  Frames(1);
  EXPECT_EQ(Scene(), "GamePlay");
}

TEST_F(MapAndLevelTest, AnotherMapChosenDuringTheLoadStopsUpdatingThePanelButTheLoadGoesOn) {
  OpenMenu(TabScene());
  ASSERT_TRUE(TapMap(0));
  // Tapped before a frame has run, so the update of the panel finds currentMap at 1 and leaves the
  // bar at its initial 0. The scene load is already under way and ends after the same two frames.
  ASSERT_TRUE(TapMap(1));
  Frames(1);
  EXPECT_FLOAT_EQ(At("Loading/Bar")->GetComponent<engine::Slider>()->value(), 0) << "not updated for map 1";
  Frames(1);
  EXPECT_EQ(Scene(), "GamePlay");
  EXPECT_EQ(Record().currentMap, 1);
}

TEST_F(MapAndLevelTest, StartLoadsTheMissionSceneThroughTheLoadingPanel) {
  OpenMenu(TabScene());
  ASSERT_TRUE(TapMission(0));
  // Drops the click of the mission tap, so the zero clicks below belong to Start alone.
  ResetCounts();
  ASSERT_TRUE(Tap(kStart));
  EXPECT_EQ(Shots(), 1) << "Start plays the shot";
  EXPECT_EQ(Clicks(), 0);
  EXPECT_EQ(NativeAds(), 1);
  EXPECT_TRUE(Active(kLoading));
  Frames(2);
  EXPECT_EQ(Scene(), "GamePlay");
  EXPECT_EQ(Record().currentLevel, 0);
}

TEST_F(MapAndLevelTest, MapBackReturnsToTheWeaponPanel) {
  OpenMenu(TabScene());
  // Weapons is inactive in the scene and Tab is active, so both checks need a real change by the
  // handler.
  Call("MapManager", "OnBackButton");
  EXPECT_TRUE(Active("Weapons"));
  EXPECT_FALSE(Active("Tab"));
  EXPECT_EQ(Clicks(), 1);
}

}  // namespace
