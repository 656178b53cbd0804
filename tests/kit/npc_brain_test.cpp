// The NPC in a small arena: it sees the player in its cone with a clear line, chases, stands to shoot and
// hurts, until the player dies; it does not see through a wall or behind itself; it patrols its waypoints;
// a shot from the player turns it on the player. And the other way round: the player can kill it.
#include "platform/kit/npc_brain.h"

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// A soldier 30 units ahead of the player, facing it.
std::string Soldier(const std::string& brain = "", const std::string& at = "[0, 0, 30]", int yaw = 180) {
  return R"({"prefab": "prefabs/npc_soldier.json", "name": "Soldier", "position": )" + at +
         R"(, "rotation": [0, )" + std::to_string(yaw) +
         R"(, 0], "overrides": [{"type": "NpcBrain", "sightRange": 40)" + brain + "}]}";
}

const std::string kWall =
    R"({"name": "Wall", "position": [0, 2, 15], "components": [{"type": "BoxCollider", "size": [20, 4, 1]}]})";

class NpcBrainTest : public KitTest {
 protected:
  kit::NpcBrain* Brain() const { return ComponentAt<kit::NpcBrain>("Soldier"); }
  engine::Vec3 SoldierAt() const { return At("Soldier")->transform().position(); }
  // Frames until `done` holds or `seconds` have passed; true when it held.
  template <typename Fn>
  bool RunUntil(Fn done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
};

TEST_F(NpcBrainTest, SeesChasesAndHurtsThePlayerUntilItDies) {
  Load(Arena(Soldier()));
  ASSERT_TRUE(RunUntil([&] { return Brain()->seesTarget(); }, 0.5f)) << "a clear view within range and cone";
  Frames(2);
  EXPECT_EQ(Brain()->state(), kit::NpcState::Chase) << "30 units away: beyond its attack range of 18";
  ASSERT_TRUE(RunUntil([&] { return Brain()->state() == kit::NpcState::Attack; }, 10))
      << "it closes in to shooting range";
  EXPECT_LE(SoldierAt().z, Brain()->attackRange + 0.5f);
  EXPECT_GT(SoldierAt().z, 10) << "it stops to shoot instead of walking into the player";
  EXPECT_NEAR(SoldierAt().y, 0, 0.05f) << "on its feet on the floor";
  ASSERT_TRUE(RunUntil([&] { return Player()->hitPoints < 100; }, 5)) << "and its shots hurt";
  ASSERT_TRUE(RunUntil([&] { return Player()->isDead(); }, 90)) << "a player who does nothing loses";
  const float last = Player()->hitPoints;
  Frames(120);
  EXPECT_EQ(Player()->hitPoints, last) << "the dead are left alone";
  EXPECT_NE(Brain()->state(), kit::NpcState::Attack);
}

TEST_F(NpcBrainTest, DoesNotSeeThroughAWall) {
  Load(Arena(Soldier() + "," + kWall));
  Frames(60 * 5);
  EXPECT_FALSE(Brain()->seesTarget()) << "the wall hides the player";
  EXPECT_EQ(Brain()->state(), kit::NpcState::Patrol);
  EXPECT_FLOAT_EQ(Player()->hitPoints, 100);
  At("Wall")->SetActive(false);
  EXPECT_TRUE(RunUntil([&] { return Brain()->seesTarget(); }, 0.5f)) << "with the wall gone, it sees at once";
}

TEST_F(NpcBrainTest, DoesNotSeeBehindItselfButTurnsWhenShot) {
  hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { arsenal.GiveWeapon(2); };
  Load(Arena(Soldier("", "[0, 0, 10]", 0)));
  ComponentAt<kit::NpcDamage>("Soldier")->hitPoints = 1000;  // survives a head shot
  Frames(60 * 2);
  EXPECT_FALSE(Brain()->seesTarget()) << "the player stands behind it, outside its cone";
  ASSERT_TRUE(Arsenal()->Fire()) << "the pistol";
  EXPECT_LT(ComponentAt<kit::NpcDamage>("Soldier")->hitPoints, 1000) << "the shot landed in the back";
  EXPECT_TRUE(RunUntil([&] { return Brain()->seesTarget(); }, 2)) << "shot at, it turns and finds the player";
}

TEST_F(NpcBrainTest, PatrolsItsWaypointsInTurn) {
  Load(Arena(Soldier(R"(, "waypoints": ["A", "B"], "sightRange": 0)", "[-10, 0, 20]", 90) +
             R"(, {"name": "A", "position": [-4, 0, 20]}, {"name": "B", "position": [-4, 0, 26]})"));
  EXPECT_TRUE(RunUntil([&] { return glm::length(SoldierAt() - engine::Vec3(-4, 0, 20)) < 0.7f; }, 10));
  EXPECT_TRUE(RunUntil([&] { return glm::length(SoldierAt() - engine::Vec3(-4, 0, 26)) < 0.7f; }, 10));
  EXPECT_TRUE(RunUntil([&] { return glm::length(SoldierAt() - engine::Vec3(-4, 0, 20)) < 0.7f; }, 10))
      << "and back to the first";
}

TEST_F(NpcBrainTest, ThePlayerCanKillItWithAHeadShot) {
  hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { arsenal.GiveWeapon(2); };
  Load(Arena(Soldier("", "[0, 0, 10]")));
  Frames(1);
  ASSERT_TRUE(Arsenal()->Fire());
  ASSERT_EQ(hooks.hits.size(), 1u);
  EXPECT_EQ(hooks.hits[0].zone->gameObject().name(), "Head") << "eye height meets the head";
  EXPECT_TRUE(ComponentAt<kit::NpcDamage>("Soldier")->isDead()) << "25 times 4 takes all 100";
  EXPECT_NEAR(hooks.hits[0].distance, glm::length(engine::Vec3(0, 1.62f, 10)), 1e-3f)
      << "from the head to the player's feet, where the player stands";
}

}  // namespace
}  // namespace kittest
