// The weapon shop on a small shop panel: first opening, what selecting shows, buying with exactly enough
// gold, a double press, a refused purchase, status messages that follow each other, and the video flag.
#include "menus/weapon_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/video_ads_manager.h"
#include "tests/menus/menu_fixture.h"

namespace {

using menustest::SceneOf;

constexpr char kPurchase[] = "Shop/Purchase";
constexpr char kLock[] = "Shop/Lock";
constexpr char kEquipped[] = "Shop/Equipped";
constexpr char kStatus[] = "Shop/Status";
constexpr char kCost[] = "Shop/Cost";

// Weapon n belongs to picture n by position in both lists. With six weapons the last one has a
// button and a picture but no price.
std::string ShopScene(int weapons = 5) {
  std::string list, pictures, picturePaths;
  for (int i = 0; i < weapons; ++i) {
    const std::string n = std::to_string(i);
    list +=
        std::string(i ? ", " : "") + R"({"name": "Weapon)" + n + R"(", "components": [{"type": "Button"}]})";
    pictures += std::string(i ? ", " : "") + R"({"name": "P)" + n + R"(", "active": false})";
    picturePaths += std::string(i ? ", " : "") + "\"Shop/Pictures/P" + n + "\"";
  }
  // Lock starts active, while Purchase and Equipped start hidden, so a hidden lock after opening
  // is the manager's work. The manager sits on Shop itself, which is why the purchase button
  // targets that object.
  return SceneOf(R"(
    {"name": "Shop", "components": [
      {"type": "WeaponManager", "weaponContentPanel": "Shop/List", "weaponImagePanel": [)" +
                 picturePaths + R"(], "goldText": "Shop/Gold", "costText": "Shop/Cost",
       "statusText": "Shop/Status", "purchaseButton": "Shop/Purchase", "lockImage": "Shop/Lock",
       "equippedImage": "Shop/Equipped"}],
     "children": [
      {"name": "List", "children": [)" +
                 list + R"(]},
      {"name": "Pictures", "children": [)" +
                 pictures + R"(]},
      {"name": "Gold", "components": [{"type": "Text"}]}, {"name": "Cost", "components": [{"type": "Text"}]},
      {"name": "Status", "components": [{"type": "Text"}]},
      {"name": "Purchase", "active": false, "components": [{"type": "Button", "onClick": [
        {"target": "Shop", "call": "WeaponManager.OnPurchaseButton"}]}]},
      {"name": "Lock"}, {"name": "Equipped", "active": false}]})");
}

class WeaponManagerTest : public menustest::MenuTest {
 protected:
  bool Select(int weapon) { return Tap("Shop/List/Weapon" + std::to_string(weapon)); }
};

TEST_F(WeaponManagerTest, FirstOpeningOwnsWeaponZeroAndStoresIt) {
  OpenMenu(ShopScene());
  // Ownership is a bit mask in which bit n stands for weapon n, so 1 means weapon 0 alone.
  EXPECT_EQ(Record().weaponOwned, 1);
  EXPECT_EQ(Record().gold, 0);
  EXPECT_NE(Stored().find("<weaponOwned>1</weaponOwned>"), std::string::npos);
  EXPECT_FALSE(Active(kLock)) << "the lock hides at start";
  EXPECT_EQ(TextAt("Shop/Gold"), "0");
}

TEST_F(WeaponManagerTest, SelectingShowsThePictureAndPriceOrTheEquippedMarker) {
  // Bits 2 and 4. Opening the shop adds bit 0 to them, so weapons 0, 2 and 4 count as owned and 1
  // and 3 are for sale.
  Record().weaponOwned = 0b10100;
  OpenMenu(ShopScene());
  struct Case {
    int weapon;
    bool owned;
    std::string cost;
  };
  // Owned and unowned weapons alternate, so each selection has to turn the price, the button and
  // both markers round from the state the previous one left.
  const Case cases[] = {{0, true, ""}, {1, false, "500"}, {2, true, ""}, {3, false, "1500"}, {4, true, ""}};
  for (const Case& c : cases) {
    const std::string label = "weapon " + std::to_string(c.weapon);
    ResetCounts();
    ASSERT_TRUE(Select(c.weapon)) << label;
    // currentWeapon follows the selection even for a weapon that is not owned, so it does not
    // prove ownership; test the bit in weaponOwned for that.
    EXPECT_EQ(Record().currentWeapon, c.weapon) << label << ": owned or not";
    for (int p = 0; p < 5; ++p)
      EXPECT_EQ(Active("Shop/Pictures/P" + std::to_string(p)), p == c.weapon) << label;
    EXPECT_EQ(TextAt(kCost), c.cost) << label;
    EXPECT_EQ(Active(kPurchase), !c.owned) << label;
    EXPECT_EQ(Active(kLock), !c.owned) << label;
    EXPECT_EQ(Active(kEquipped), c.owned) << label;
    EXPECT_EQ(Clicks(), 1) << label;
  }
}

TEST_F(WeaponManagerTest, ExactlyEnoughGoldBuysAndTheMarkersFollowOnTheNextSelection) {
  // Exactly the price of weapon 1, the lowest balance that must be accepted: 500 - 500 leaves 0.
  Record().gold = 500;
  OpenMenu(ShopScene());
  ASSERT_TRUE(Select(1));
  ASSERT_TRUE(Tap(kPurchase));
  EXPECT_EQ(Record().gold, 0);
  EXPECT_EQ(TextAt(kStatus), WeaponManager::kPurchased);
  EXPECT_EQ(TextAt(kCost), "");
  EXPECT_FALSE(Active(kPurchase));
  EXPECT_TRUE(Active(kLock)) << "the lock stays until the weapon is selected again";
  EXPECT_FALSE(Active(kEquipped));
  // Searched as one piece of text, so the new balance and the new ownership must come from the
  // same save. The mask goes from 0b01 to 0b11, which is 3.
  EXPECT_NE(
      Stored().find("<gold>0</gold>\n  <levelUnlocked>0</levelUnlocked>\n  <weaponOwned>3</weaponOwned>"),
      std::string::npos)
      << Stored();
  Frames(1);
  EXPECT_EQ(TextAt("Shop/Gold"), "0") << "the balance follows at once";
  // Selecting again reads the new ownership bit, and only this swaps the lock for the equipped
  // marker.
  ASSERT_TRUE(Select(1));
  EXPECT_FALSE(Active(kLock));
  EXPECT_TRUE(Active(kEquipped));
}

TEST_F(WeaponManagerTest, ADoublePressChargesOnce) {
  // Enough for two purchases, so a second charge would show as 0 instead of 500.
  Record().gold = 1000;
  OpenMenu(ShopScene());
  ASSERT_TRUE(Select(1));
  // The handler is called directly because the first purchase hides the button, so a second tap
  // might not reach it. The ownership bit has to stop the second charge.
  Call("WeaponManager", "OnPurchaseButton");
  Call("WeaponManager", "OnPurchaseButton");
  EXPECT_EQ(Record().gold, 500);
  EXPECT_EQ(Record().weaponOwned, 3);
  EXPECT_EQ(Clicks(), 3) << "select and both presses click";
}

TEST_F(WeaponManagerTest, NotEnoughGoldChangesNothingButTheMessage) {
  // One below the price, the highest balance that must be refused.
  Record().gold = 499;
  OpenMenu(ShopScene());
  // Taken after opening, which has already stored ownership of weapon 0, so a later difference
  // could only come from the refused purchase.
  const std::string stored = Stored();
  ASSERT_TRUE(Select(1));
  ASSERT_TRUE(Tap(kPurchase));
  EXPECT_EQ(TextAt(kStatus), WeaponManager::kInsufficient);
  EXPECT_EQ(Record().gold, 499);
  EXPECT_EQ(Record().weaponOwned, 1);
  EXPECT_EQ(TextAt(kCost), "500");
  EXPECT_TRUE(Active(kPurchase));
  EXPECT_EQ(Stored(), stored);
  // 96 frames at 60 per second, six more than the 90 that the message lasts.
  Seconds(1.6);
  EXPECT_EQ(TextAt(kStatus), "") << "the message goes after 1.5 s";
}

TEST_F(WeaponManagerTest, ASuccessAfterAFailureShowsForItsFullTime) {
  Record().gold = 0;
  OpenMenu(ShopScene());
  ASSERT_TRUE(Select(1));
  ASSERT_TRUE(Tap(kPurchase));
  // The refusal would clear the text at 1.5 s. The purchase at 1.0 s starts a new wait that ends
  // at 2.5 s, so the check at 2.0 s lies past the old end and the one at 2.6 s past the new one.
  Seconds(1.0);
  Record().gold = 500;
  // The purchase button is still there because a refusal leaves it showing, so the weapon need not
  // be selected again.
  ASSERT_TRUE(Tap(kPurchase));
  EXPECT_EQ(TextAt(kStatus), WeaponManager::kPurchased);
  Seconds(1.0);
  EXPECT_EQ(TextAt(kStatus), WeaponManager::kPurchased) << "the failure's pending clear was withdrawn";
  Seconds(0.6);
  EXPECT_EQ(TextAt(kStatus), "");
}

TEST_F(WeaponManagerTest, TheMessageWaitsInGameTime) {
  OpenMenu(ShopScene());
  ASSERT_TRUE(Select(1));
  ASSERT_TRUE(Tap(kPurchase));
  // Frames still run at scale 0 but game time stands still, so 3 s of them use up none of the
  // message's 1.5 s. That is why 1.6 s more are needed after the scale returns to 1.
  engine_.time().set_timeScale(0);
  Seconds(3);
  EXPECT_EQ(TextAt(kStatus), WeaponManager::kInsufficient) << "frozen with the world";
  engine_.time().set_timeScale(1);
  Seconds(1.6);
  EXPECT_EQ(TextAt(kStatus), "");
}

TEST_F(WeaponManagerTest, AVideoFlagSetBeforeTheShopOpensPaysInItsFirstFrameAndIsSaved) {
  // The flag lives in a service of the start-up scene, so it outlasts the change to the shop scene
  // and waits there until a shop reads it.
  VideoAdsManager::Instance->isVideoWatched = true;
  OpenMenu(ShopScene());
  EXPECT_EQ(Record().gold, 500);
  EXPECT_FALSE(VideoAdsManager::Instance->isVideoWatched) << "the shop consumes the flag";
  EXPECT_NE(Stored().find("<gold>500</gold>"), std::string::npos) << "watched gold is kept at once";
  // The payment is checked after the single frame of OpenMenu, the label after one more.
  Frames(1);
  EXPECT_EQ(TextAt("Shop/Gold"), "500");
}

TEST_F(WeaponManagerTest, ThePlusControlAddsUnsavedGold) {
  OpenMenu(ShopScene());
  Call("WeaponManager", "OnPlusButton");
  EXPECT_EQ(Record().gold, 500);
  // The store still has the balance saved at the opening, so this gold is lost on a Load unless
  // something saves first.
  EXPECT_NE(Stored().find("<gold>0</gold>"), std::string::npos);
}

TEST_F(WeaponManagerTest, ASixthWeaponHasNoPriceAndIsNeverSold) {
  // Far above the listed prices, so a refusal cannot be due to a lack of gold.
  Record().gold = 100000;
  // The report comes during the opening frame, and OpenMenu would drop its lines without this
  // flag.
  OpenMenu(ShopScene(6), /*keepStartLines=*/true);
  bool reported = false;
  for (const auto& line : Lines()) reported |= line.find("no price for weapon 5") != std::string::npos;
  EXPECT_TRUE(reported) << "reported when the shop starts";
  ASSERT_TRUE(Select(5));
  EXPECT_EQ(TextAt(kCost), "");
  // Called directly, so the refusal has to come from the handler and does not depend on whether
  // the button shows.
  Call("WeaponManager", "OnPurchaseButton");
  EXPECT_EQ(Record().gold, 100000);
  EXPECT_EQ(Record().weaponOwned, 1);
}

}  // namespace
