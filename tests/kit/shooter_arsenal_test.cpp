// The arsenal of the "FPS Player" prefab: slots numbered in list order, the start order (grenade bonus, the
// owned-weapons hook, first weapon or slot 2), grenade count, switching, magazines, reload and reserve.
#include "platform/kit/shooter_arsenal.h"

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Runs the player prefab's arsenal through its start, switching, firing, reloading and grenade
// throws. Loading the scene and running a frame lets the arsenal number its slots, grant grenades,
// call the game's hook and pick a weapon; tests that need a particular weapon then grant and
// select it themselves. Ammunition sits on each weapon, while the current slot and the running
// reload belong to the arsenal. Firing is limited by time, so frames must pass between shots that
// are meant to succeed.
class ShooterArsenalTest : public KitTest {};

TEST_F(ShooterArsenalTest, PlayerPrefabNumbersItsSlotsInListOrder) {
  Load(Arena(""));
  Frames(1);
  kit::ShooterArsenal* arsenal = Arsenal();
  ASSERT_NE(arsenal, nullptr);
  EXPECT_EQ(At("FPS Player")->tag(), "Player");
  ASSERT_GE(arsenal->slotCount(), 7) << "two slots outside the save, then at least five shop weapons";
  const char* names[] = {"Knife", "Crossbow", "Pistol", "SMG", "Shotgun", "Assault Rifle", "Sniper Rifle"};
  for (int slot = 0; slot < 7; ++slot) {
    kit::ShooterWeapon* weapon = arsenal->WeaponAt(slot);
    ASSERT_NE(weapon, nullptr) << "slot " << slot;
    EXPECT_EQ(weapon->slotNumber, slot);
    EXPECT_EQ(weapon->weaponName, names[slot]) << "slot " << slot;
  }
  // Together with the minimum above, this fixes the list at exactly seven slots.
  EXPECT_EQ(arsenal->WeaponAt(7), nullptr) << "past the list";
  EXPECT_EQ(arsenal->WeaponAt(-1), nullptr);
  EXPECT_EQ(arsenal->WeaponComponentCount(), 8) << "seven slots and the grenade, active or not";
}

// What the game's owned-weapons hook would do with a `weaponOwned` of 5 (bits 0 and 2).
void GrantOwned(kit::ShooterArsenal& arsenal, int owned) {
  // Bit i stands for slot i + 2, so 5 (binary 101) grants slots 2 and 4. The count of 8 includes
  // the grenade and takes i + 2 up to 9, past the last slot; the null check skips those.
  for (int i = 0; i < arsenal.WeaponComponentCount(); ++i) {
    if ((owned >> i & 1) && arsenal.WeaponAt(i + 2) != nullptr) arsenal.GiveWeapon(i + 2);
  }
}

TEST_F(ShooterArsenalTest, StartGrantsGrenadesThenHookThenPicksTheFirstWeapon) {
  std::vector<int> numberedAtHook;
  int grenadesAtHook = -1;
  // The hook only records what it sees, because the state at that moment is gone once the start
  // has finished.
  hooks.onArsenalStart = [&](kit::ShooterArsenal& arsenal) {
    for (int i = 0; i < arsenal.slotCount(); ++i) numberedAtHook.push_back(arsenal.WeaponAt(i)->slotNumber);
    grenadesAtHook = arsenal.GetGrenadeAmount();
    GrantOwned(arsenal, 5);
  };
  Load(Arena(""));
  Frames(1);
  kit::ShooterArsenal* arsenal = Arsenal();
  EXPECT_EQ(numberedAtHook, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "slots are numbered before the hook";
  EXPECT_EQ(grenadesAtHook, 5) << "the grenade weapon (2 configured) is granted with 3 more before the hook";
  EXPECT_EQ(arsenal->GetGrenadeAmount(), 5);
  struct Case {
    int slot;
    bool held;
  };
  for (Case c : {Case{2, true}, Case{3, false}, Case{4, true}}) {
    kit::ShooterWeapon* weapon = arsenal->WeaponAt(c.slot);
    EXPECT_EQ(weapon->haveWeapon, c.held) << "slot " << c.slot;
    if (c.held) {
      EXPECT_TRUE(weapon->IsFull()) << "slot " << c.slot << " is granted with full ammunition";
    }
  }
  EXPECT_EQ(arsenal->currentWeapon, 2) << "the configured first weapon (2) is held";
  EXPECT_TRUE(At("FPS Player/Main Camera/Weapons/Pistol")->activeSelf()) << "the weapon in hand is shown";
  EXPECT_FALSE(At("FPS Player/Main Camera/Weapons/Shotgun")->activeSelf()) << "the others are not";
}

TEST_F(ShooterArsenalTest, FirstWeaponNotHeldFallsBackToSlotTwo) {
  hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { GrantOwned(arsenal, 0b101); };
  struct Case {
    int firstWeapon;
    int expected;
  };
  // The hook grants slots 2 and 4. First weapon 4 is held and kept, 3 exists but is not held, and
  // 42 is no slot at all, so both of those end at 2. Slot 0 is accepted without a grant, so the
  // knife is held from the start.
  for (Case c : {Case{4, 4}, Case{3, 2}, Case{0, 0}, Case{42, 2}}) {
    Load(Arena("", R"({"prefab": "prefabs/fps_player.json", "overrides": [
         {"object": "Main Camera/Weapons", "type": "ShooterArsenal", "readInput": false,
          "firstWeapon": )" +
                       std::to_string(c.firstWeapon) + "}]}"));
    Frames(1);
    EXPECT_EQ(Arsenal()->currentWeapon, c.expected) << "first weapon " << c.firstWeapon;
  }
}

TEST_F(ShooterArsenalTest, MagazineEmptiesReloadsFromReserveAndStopsWhenAllIsGone) {
  Load(Arena(""));
  Frames(1);
  kit::ShooterArsenal* arsenal = Arsenal();
  arsenal->GiveWeapon(3);
  ASSERT_TRUE(arsenal->SelectWeapon(3));
  kit::ShooterWeapon* smg = arsenal->CurrentWeapon();
  // Small numbers make the whole path short: two shots empty the magazine, the reload moves all 3
  // from the reserve, and three more shots leave nothing.
  smg->ammo = 2;
  smg->reserve = 3;
  EXPECT_TRUE(arsenal->Fire());
  EXPECT_FALSE(arsenal->Fire()) << "the next shot waits for the fire rate";
  Frames(6);  // 0.1 s, more than 1/12 s
  EXPECT_TRUE(arsenal->Fire());
  EXPECT_EQ(smg->ammo, 0);
  // Waits out the fire rate, so that the refusal below can only come from the empty magazine.
  Frames(6);
  EXPECT_FALSE(arsenal->Fire()) << "an empty magazine does not fire";
  EXPECT_TRUE(arsenal->isReloading()) << "it starts a reload instead";
  Frames(100);
  EXPECT_TRUE(arsenal->isReloading()) << "1.67 s into a reload of 1.8 s";
  EXPECT_EQ(smg->ammo, 0);
  // 110 frames in all are 1.83 s, just over the reload time.
  Frames(10);
  EXPECT_FALSE(arsenal->isReloading());
  EXPECT_EQ(smg->ammo, 3) << "the reserve fills the magazine as far as it goes";
  EXPECT_EQ(smg->reserve, 0);
  // Six frames after each shot outlast the fire interval, so each pass uses up one round and the
  // loop ends after three.
  while (arsenal->CurrentWeapon()->ammo > 0) {
    arsenal->Fire();
    Frames(6);
  }
  EXPECT_FALSE(arsenal->Reload()) << "nothing left to reload from";
}

TEST_F(ShooterArsenalTest, SwitchingAbandonsAReloadAndOnlyHeldWeaponsAreTaken) {
  Load(Arena(""));
  Frames(1);
  kit::ShooterArsenal* arsenal = Arsenal();
  arsenal->GiveWeapon(2);
  arsenal->SelectWeapon(2);
  kit::ShooterWeapon* pistol = arsenal->CurrentWeapon();
  // A magazine with room in it gives the reload something to do; a full one would leave nothing to
  // abandon.
  pistol->ammo = 1;
  ASSERT_TRUE(arsenal->Reload());
  EXPECT_FALSE(arsenal->SelectWeapon(6)) << "the sniper rifle is not held";
  EXPECT_TRUE(arsenal->SelectWeapon(0));
  Frames(120);
  EXPECT_EQ(pistol->ammo, 1) << "the abandoned reload moved nothing";
  // Only slots 0 and 2 matter here: going up from 0 passes the crossbow in slot 1, which is not
  // held.
  arsenal->NextWeapon();
  EXPECT_EQ(arsenal->currentWeapon, 2) << "next skips the weapons not held";
  arsenal->PreviousWeapon();
  EXPECT_EQ(arsenal->currentWeapon, 0);
}

TEST_F(ShooterArsenalTest, WeaponWithoutMagazineFiresFromItsCount) {
  Load(Arena(""));
  Frames(1);
  kit::ShooterArsenal* arsenal = Arsenal();
  arsenal->GiveWeapon(4);
  arsenal->SelectWeapon(4);
  kit::ShooterWeapon* shotgun = arsenal->CurrentWeapon();
  // The rest of the test depends on this prefab setting, so it stops here if the shotgun is ever
  // given a magazine.
  ASSERT_FALSE(shotgun->reloadByMagazine);
  EXPECT_EQ(shotgun->ammo, shotgun->maxAmmo) << "granted full";
  EXPECT_TRUE(arsenal->Fire());
  EXPECT_EQ(shotgun->ammo, shotgun->maxAmmo - 1);
  EXPECT_FALSE(arsenal->Reload()) << "nothing to reload";
  // With no magazine there is no split between loaded and spare rounds: the whole count comes
  // first and the last number is 0.
  EXPECT_EQ(shotgun->Numbers(), (kit::AmmoNumbers{false, shotgun->maxAmmo - 1, 0}));
}

TEST_F(ShooterArsenalTest, ThrowingAGrenadeUsesOneAndTheGrenadeExplodes) {
  Load(Arena(""));
  Frames(1);
  kit::ShooterArsenal* arsenal = Arsenal();
  const int before = arsenal->GetGrenadeAmount();
  ASSERT_TRUE(arsenal->ThrowGrenade());
  EXPECT_EQ(arsenal->GetGrenadeAmount(), before - 1);
  // Called in the same frame as the first throw with grenades still left, so it is the wait
  // between throws that refuses it.
  EXPECT_FALSE(arsenal->ThrowGrenade()) << "one throw a second";
  Frames(1);
  ASSERT_NE(engine.Find("Grenade"), nullptr) << "the grenade flies";
  // With the frame above this makes 201 frames, about 3.35 s, by which time the fuse must have run
  // out.
  Frames(200);
  EXPECT_EQ(engine.Find("Grenade"), nullptr) << "and is gone after its fuse";
}

}  // namespace
}  // namespace kittest
