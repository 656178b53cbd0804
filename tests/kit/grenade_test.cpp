// Grenades: one hit per NPC in the blast, through its nearest zone, flagged as an explosion and dealt by the
// thrower; less with distance; nothing beyond the radius; the thrower is not spared.
#include "platform/kit/grenade.h"

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

std::string Npc(const char* name, const char* at) {
  return std::string(R"({"prefab": "prefabs/npc_soldier.json", "name": ")") + name + R"(", "position": )" +
         at +
         R"(, "overrides": [{"type": "NpcBrain", "sightRange": 0}, {"type": "NpcDamage", "hitPoints": 1000}]})";
}

class GrenadeTest : public KitTest {};

TEST_F(GrenadeTest, BlastHitsEachNpcOnceFlaggedAsExplosionAndFallsOffWithDistance) {
  Load(Arena(Npc("Near", "[0, 0, 4]") + "," + Npc("Mid", "[4, 0, 2]") + "," + Npc("Far", "[0, 0, 20]") + R"(,
    {"prefab": "prefabs/projectiles/grenade.json", "position": [0, 0.1, 2]})"));
  engine::Handle<kit::Grenade> grenade = engine.FindObjectOfType<kit::Grenade>();
  grenade->Throw(At("FPS Player"), {0, 0, 0});
  Frames(2);
  ASSERT_FALSE(grenade->exploded());
  Frames(60 * 2);
  ASSERT_FALSE(grenade->exploded()) << "2 s in, its fuse of 2.5 s still burns";
  Frames(60);
  ASSERT_FALSE(grenade) << "it went off, and is gone";
  ASSERT_EQ(hooks.hits.size(), 2u) << "one hit for each NPC in the radius, none for the far one";
  for (const auto& hit : hooks.hits) {
    EXPECT_TRUE(hit.isExplosion) << hit.npc->gameObject().name();
    EXPECT_EQ(hit.attacker, At("FPS Player")) << "dealt by the thrower";
  }
  const float near = 1000 - ComponentAt<kit::NpcDamage>("Near")->hitPoints;
  const float mid = 1000 - ComponentAt<kit::NpcDamage>("Mid")->hitPoints;
  EXPECT_GT(near, mid) << "the nearer NPC takes more";
  EXPECT_GT(mid, 0);
  EXPECT_FLOAT_EQ(ComponentAt<kit::NpcDamage>("Far")->hitPoints, 1000);
  EXPECT_LT(Player()->hitPoints, 100) << "2 units from the blast, the thrower is hurt too";
}

}  // namespace
}  // namespace kittest
