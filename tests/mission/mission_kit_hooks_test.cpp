// The game's kit hooks through the real kit: owned weapons at arsenal start, the ammunition label, pickups
// saved by the picked weapon's own bit, NPC health bars, and kills counted once whoever and whenever.
#include "mission/mission_kit_hooks.h"

#include "platform/engine/type_registry.h"
#include "platform/kit/ammo_readout.h"
#include "platform/kit/shooter_weapon.h"
#include "platform/kit/weapon_pickup_item.h"
#include "tests/mission/mission_fixture.h"

namespace missiontest {
namespace {

// Deals a lethal hit to its NPC after every other step of the frame has run.
class LateKiller : public engine::Component {
 public:
  // Filled from the scene by path; the handle is tested before use, so an NPC that is gone or was
  // not set is skipped.
  engine::Handle<kit::NpcDamage> npc;
  bool armed = false;
  void LateUpdate() override {
    if (!armed || !npc) return;
    // Disarmed before the hit, so one arming deals one hit however many frames follow.
    armed = false;
    kit::DamageInfo hit;
    // Ten times the soldier's 100 hit points. No attacker is set, and the call goes straight to
    // NpcDamage, past the body zones.
    hit.amount = 1000;
    npc->ApplyDamage(hit);
  }
};

class KitHooksTest : public MissionTest {
 protected:
  // Runs after the base constructor and before any Load, so scene text can name LateKiller and its
  // "npc" field. `armed` is not registered; tests set it in code.
  KitHooksTest() { engine.registry().Register<LateKiller>("LateKiller").Field("npc", &LateKiller::npc); }
  // Needs a loaded scene with the player in it, as the arsenal is dereferenced unchecked.
  kit::ShooterWeapon* Slot(int slot) const { return Arsenal()->WeaponAt(slot); }
};

// 5 is binary 101: bit 0 gives slot 2, bit 1 is clear and leaves slot 3 out, bit 2 gives slot 4.
// The single frame lets the arsenal start and read the mask that Load stored.
TEST_F(KitHooksTest, OwnedWeaponsFiveGrantSlotsTwoAndFourWithFullAmmunition) {
  Load(MissionScene(MissionContent::Default()), 0, 5);
  Frames(1);
  EXPECT_TRUE(Slot(2)->haveWeapon);
  EXPECT_EQ(Slot(2)->ammo, Slot(2)->magazineSize);
  EXPECT_EQ(Slot(2)->reserve, Slot(2)->maxAmmo);
  EXPECT_FALSE(Slot(3)->haveWeapon);
  EXPECT_TRUE(Slot(4)->haveWeapon);
  // The expected count depends on the slot's setup: a weapon reloaded by magazine starts with a
  // full magazine, any other with its whole maxAmmo loaded.
  EXPECT_EQ(Slot(4)->ammo, Slot(4)->reloadByMagazine ? Slot(4)->magazineSize : Slot(4)->maxAmmo);
  EXPECT_EQ(Arsenal()->currentWeapon, 2) << "the configured first weapon, owned";
  EXPECT_EQ(Arsenal()->GetGrenadeAmount(), 5) << "two configured grenades and three more at start";
  EXPECT_EQ(Save()->state.weaponOwned, 5) << "the arsenal's start never writes the save";
}

TEST_F(KitHooksTest, AnOwnedBitBeyondTheSlotsIsSkipped) {
  // Bit 20 would mean slot 22, beyond the arsenal. The loop starts at 2 because that is the slot
  // of bit 0.
  Load(MissionScene(MissionContent::Default()), 0, 1 << 20);
  Frames(1);
  for (int slot = 2; slot < Arsenal()->slotCount(); ++slot) EXPECT_FALSE(Slot(slot)->haveWeapon) << slot;
}

TEST_F(KitHooksTest, TheReadoutLabelsTheRoundsInTheGamesWords) {
  Load(MissionScene(MissionContent::Default(), R"({"name": "Ammo", "components": [{"type": "Text"},
       {"type": "AmmoReadout", "arsenal": "FPS Player/Main Camera/Weapons"}]})"),
       0, 1);
  // Mask 1 grants slot 2 alone, whose 12 loaded rounds and 60 in reserve appear in the label.
  Frames(2);
  EXPECT_EQ(TextAt("Ammo"), "子弹 : 12 / 60");
  // With false as the first value the label shows just the rounds, without the slash and the
  // reserve.
  EXPECT_EQ(MissionKitHooks::Label({false, 5, 0}), "子弹 : 5");
}

// Slot 5 less the offset of 2 is bit 3, so the mask grows from 1 to 1 | 8 = 9. No frame runs
// between the pickup and the checks, so the bit and the stored text must both be written within
// PickUpItem.
TEST_F(KitHooksTest, APickupOfANewWeaponSavesItsOwnBitAndAHeldOneTouchesNoSave) {
  Load(MissionScene(MissionContent::Default(),
                    R"({"prefab": "prefabs/pickups/rifle_pickup.json", "name": "Rifle"},
       {"prefab": "prefabs/pickups/pistol_pickup.json", "name": "Pistol"})"),
       0, 1);
  Frames(1);
  ComponentAt<kit::WeaponPickupItem>("Rifle")->PickUpItem();
  EXPECT_EQ(Save()->state.weaponOwned, 1 | (1 << 3)) << "slot 5 is weapon 3 of the save";
  EXPECT_NE(engine.prefs().GetString(SaveManager::kSaveKey).find("<weaponOwned>9</weaponOwned>"),
            std::string::npos)
      << "saved at once";
  EXPECT_EQ(Arsenal()->currentWeapon, 5) << "the new weapon is in hand";
  // Changes the mask in memory only, while the stored text still says 9. If taking the held pistol
  // wrote the save, the stored text would then say 1 and the comparison below would fail.
  Save()->state.weaponOwned = 1;
  const std::string stored = engine.prefs().GetString(SaveManager::kSaveKey);
  ComponentAt<kit::WeaponPickupItem>("Pistol")->PickUpItem();
  EXPECT_EQ(Save()->state.weaponOwned, 1);
  EXPECT_EQ(engine.prefs().GetString(SaveManager::kSaveKey), stored) << "a held weapon with full ammunition";
  EXPECT_EQ(Slot(2)->reserve, Slot(2)->maxAmmo);
}

TEST_F(KitHooksTest, TheHealthBarFollowsHitPointsAndADeathCountsOnce) {
  LoadMission();
  Frames(1);
  const std::string npc = "Missions/Mission0/Soldier0";
  // Compares identity, not value: the bar must be the slider in this NPC's own HealthBar child,
  // not some other slider.
  ASSERT_EQ(ComponentAt<kit::NpcDamage>(npc)->healthSlider.get(),
            ComponentAt<engine::Slider>(npc + "/HealthBar"));
  Hit(npc, "Body", 30);
  Frames(1);
  // A body hit counts in full, so 100 - 30 leaves 70; the frame before it gives the bar time to
  // follow.
  EXPECT_FLOAT_EQ(ComponentAt<engine::Slider>(npc + "/HealthBar")->value(), 70);
  Hit(npc, "Body", 1000);
  // More frames than the death needs, so a kill paid again on a later frame would show as a reward
  // above 100.
  Frames(3);
  EXPECT_TRUE(ComponentAt<kit::NpcDamage>(npc)->isGameWin);
  EXPECT_EQ(Game()->currentReward, 100);
  EXPECT_EQ(Game()->enemyKilled, 1);
}

TEST_F(KitHooksTest, ADeadBodyDeathAfterTheNpcsFrameStepIsCounted) {
  MissionContent content;
  // With deathMode 1 the NPC's object is replaced by a dead body, so no later update of that
  // object can report the kill.
  content.roots[0] = Soldier("Soldier0", 0, 10, R"(, {"type": "NpcDamage", "deathMode": 1})");
  LoadMission(0, content, R"({"name": "Killer", "components": [{"type": "LateKiller",
      "npc": "Missions/Mission0/Soldier0"}]})");
  Frames(1);
  // Armed after the first frame, so everything has started. The hit falls in the late step of the
  // next frame, and the second frame leaves room for the count to arrive.
  ComponentAt<LateKiller>("Killer")->armed = true;
  Frames(2);
  EXPECT_EQ(At("Missions/Mission0/Soldier0"), nullptr) << "replaced by its dead body";
  EXPECT_EQ(Game()->currentReward, 100);
  EXPECT_EQ(Game()->enemyKilled, 1);
}

TEST_F(KitHooksTest, ARagdollDeathWritesBothDeathLinesAndADeadBodyNone) {
  MissionContent content;
  content.roots[0] =
      Soldier("Ragdoll", 0, 10) + "," + Soldier("Body", 3, 10, R"(, {"type": "NpcDamage", "deathMode": 1})");
  LoadMission(0, content);
  Frames(1);
  // Taking the log empties it, so each call returns the error lines since the previous one, in
  // order; lines of other levels are dropped.
  auto errors = [] {
    std::vector<std::string> out;
    for (auto& line : engine::Log::Take()) {
      if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
  };
  // The result is thrown away: this call just discards errors from loading and the first frame.
  errors();
  Hit("Missions/Mission0/Ragdoll", "Body", 1000, false);
  // Read right after the hit with no frame between, so both lines must be written during the
  // damage call, in this order.
  EXPECT_EQ(errors(), (std::vector<std::string>{"关闭敌人掉落武器", "敌人死亡"}));
  Hit("Missions/Mission0/Body", "Body", 1000, false);
  EXPECT_TRUE(errors().empty());
}

TEST_F(KitHooksTest, WithoutAControllerHitsAndKillsCallNothingOfTheGame) {
  // A scene without GameManager but with SaveManager, which Load insists on.
  Load(R"({"objects": [{"name": "SaveManager", "components": [{"type": "SaveManager"}]},
    {"prefab": "prefabs/fps_player.json", "overrides": [{"type": "ShooterPlayer", "readInput": false},
      {"object": "Main Camera/Weapons", "type": "ShooterArsenal", "readInput": false}]},)" +
       Soldier("Soldier", 0, 10) + "]}");
  Frames(1);
  ASSERT_EQ(Game(), nullptr);
  // Fired from head height, 5 units in front of the soldier, so the head hit by the player is
  // dealt with while no controller exists.
  Hit("Soldier", "Head", 1000, true, {0, 1.62f, 5});
  Frames(1);
  EXPECT_TRUE(ComponentAt<kit::NpcDamage>("Soldier")->isGameWin) << "counted, with no one to pay";
}

}  // namespace
}  // namespace missiontest
