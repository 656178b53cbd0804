// Weapon pickups: a weapon not held is granted full, reported with the slots involved and then selected; one
// already held only gains ammunition, and nothing changes when it is full; a full inventory drops the
// weapon in hand first. The use action reaches pickups through their "Usable" collider.
#include "platform/kit/weapon_pickup_item.h"

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// The SMG's pickup (slot 3) right in front of the player's eyes.
const std::string kSmgAhead = R"({"prefab": "prefabs/pickups/smg_pickup.json", "name": "Pickup",
                                  "position": [0, 1.45, 1.5]})";

class WeaponPickupItemTest : public KitTest {
 protected:
  void SetUp() override {
    hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { arsenal.GiveWeapon(2); };
    Load(Arena(kSmgAhead));
    Frames(1);
    hooks.calls.clear();
  }
  kit::WeaponPickupItem* Pickup() const { return ComponentAt<kit::WeaponPickupItem>("Pickup"); }
};

TEST_F(WeaponPickupItemTest, NewWeaponIsGrantedReportedThenSelected) {
  ASSERT_EQ(Arsenal()->currentWeapon, 2);
  EXPECT_TRUE(Player()->Use()) << "the use ray reaches the pickup's Usable trigger";
  EXPECT_EQ(hooks.Calls("granted"), (std::vector<std::string>{"granted 3 from 2 before the switch"}));
  kit::ShooterWeapon* smg = Arsenal()->WeaponAt(3);
  EXPECT_TRUE(smg->haveWeapon);
  EXPECT_TRUE(smg->IsFull()) << "a granted weapon comes with full ammunition";
  EXPECT_EQ(Arsenal()->currentWeapon, 3) << "and is taken in hand";
  Frames(1);
  EXPECT_EQ(At("Pickup"), nullptr) << "the pickup is used up";
}

TEST_F(WeaponPickupItemTest, WeaponAlreadyHeldOnlyGainsAmmunition) {
  Arsenal()->GiveWeapon(3);
  kit::ShooterWeapon* smg = Arsenal()->WeaponAt(3);
  smg->reserve = 10;
  EXPECT_EQ(Pickup()->GiveTo(*Arsenal()), kit::PickupResult::Ammunition);
  EXPECT_EQ(smg->reserve, 10 + Pickup()->ammoAmount);
  EXPECT_EQ(Arsenal()->currentWeapon, 2) << "no switch for ammunition";
  EXPECT_TRUE(hooks.Calls("granted").empty()) << "ammunition is not reported as a new weapon";
}

TEST_F(WeaponPickupItemTest, NothingChangesAtFullAmmunition) {
  Arsenal()->GiveWeapon(3);
  kit::ShooterWeapon* smg = Arsenal()->WeaponAt(3);
  const int ammo = smg->ammo, reserve = smg->reserve;
  EXPECT_EQ(Pickup()->GiveTo(*Arsenal()), kit::PickupResult::Nothing);
  EXPECT_EQ(smg->ammo, ammo);
  EXPECT_EQ(smg->reserve, reserve);
  EXPECT_EQ(Arsenal()->currentWeapon, 2);
  EXPECT_TRUE(hooks.calls.empty()) << Joined(hooks.calls);
  Frames(1);
  EXPECT_NE(At("Pickup"), nullptr) << "the pickup stays for later";
}

TEST_F(WeaponPickupItemTest, FullInventoryDropsTheWeaponInHandFirst) {
  Arsenal()->maxWeapons = Arsenal()->HeldCount();
  Pickup()->GiveTo(*Arsenal());
  EXPECT_FALSE(Arsenal()->WeaponAt(2)->haveWeapon) << "the pistol in hand was dropped";
  EXPECT_EQ(hooks.Calls("granted"), (std::vector<std::string>{"granted 3 from 0 before the switch"}))
      << "the slot in hand after the drop is what the hook sees";
  EXPECT_TRUE(Arsenal()->WeaponAt(3)->haveWeapon);
  EXPECT_NE(engine.Find("Pistol Pickup"), nullptr) << "the dropped pistol lies as a pickup";
}

TEST_F(WeaponPickupItemTest, UseRayIgnoresObjectsNotTaggedUsable) {
  At("Pickup")->set_tag("Untagged");
  EXPECT_FALSE(Player()->Use());
  EXPECT_FALSE(Arsenal()->WeaponAt(3)->haveWeapon);
}

}  // namespace
}  // namespace kittest
