// Hit zones: the player's hits reach the NPC times the zone's multiplier and are reported to the game with
// attacker, explosion flag, distance and hit points after; NPC hits reach it unchanged and unreported.
#include "platform/kit/body_part_damage.h"

#include "platform/kit/damage_info.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// An NPC 10 units ahead of the player that does not look for anyone.
const std::string kNpcAhead = R"(
  {"prefab": "prefabs/npc_soldier.json", "name": "Soldier", "position": [0, 0, 10], "rotation": [0, 180, 0],
   "overrides": [{"type": "NpcBrain", "sightRange": 0}]})";

class BodyPartDamageTest : public KitTest {
 protected:
  // Builds the hit by hand, without a shot or a frame. The attacker's position is copied now, so
  // the reported distance refers to where it stood at this moment; the attacker itself is held by
  // pointer and must still exist when the hit is applied.
  kit::DamageInfo HitBy(engine::GameObject& attacker, float amount, bool explosion = false) {
    kit::DamageInfo hit;
    hit.amount = amount;
    hit.attacker = &attacker;
    hit.attackerPosition = attacker.transform().position();
    hit.isExplosion = explosion;
    return hit;
  }
};

TEST_F(BodyPartDamageTest, PlayerHitsAreMultipliedByTheZoneAndReported) {
  struct Case {
    const char* zone;
    float multiplier;
  };
  // With 10 points of damage and an NPC of 100, the head takes 40 and leaves 60, the body takes 10
  // and leaves 90, and the legs take 6 and leave 94.
  for (Case c : {Case{"Head", 4}, Case{"Body", 1}, Case{"Legs", 0.6f}}) {
    // Each zone gets a freshly loaded soldier, since the expected hit points count down from 100.
    // The recorded hits live in the fixture and survive the reload, so they are cleared
    // separately.
    Load(Arena(kNpcAhead));
    hooks.hits.clear();
    auto* zone = ComponentAt<kit::BodyPartDamage>(std::string("Soldier/Model/") + c.zone);
    ASSERT_NE(zone, nullptr) << c.zone;
    EXPECT_EQ(zone->gameObject().tag(), "Flesh") << c.zone;
    zone->ApplyDamage(HitBy(*At("FPS Player"), 10));
    auto* npc = ComponentAt<kit::NpcDamage>("Soldier");
    EXPECT_FLOAT_EQ(npc->hitPoints, 100 - 10 * c.multiplier) << c.zone;
    ASSERT_EQ(hooks.hits.size(), 1u) << c.zone;
    const auto& hit = hooks.hits.front();
    EXPECT_EQ(hit.zone, zone) << c.zone;
    EXPECT_EQ(hit.npc, npc) << c.zone;
    EXPECT_EQ(hit.attacker, At("FPS Player")) << c.zone;
    EXPECT_FALSE(hit.isExplosion) << c.zone;
    EXPECT_FLOAT_EQ(hit.damage, 10 * c.multiplier) << c.zone;
    EXPECT_FLOAT_EQ(hit.hitPointsAfter, npc->hitPoints) << c.zone << ": reported after the NPC took it";
    // The player stands at the origin and no frame has run to move it, so the zero vector is the
    // attacker's position.
    const float expected = glm::length(zone->transform().position() - engine::Vec3(0));
    EXPECT_NEAR(hit.distance, expected, 1e-4f) << c.zone << ": from the zone to where the attacker stood";
  }
}

TEST_F(BodyPartDamageTest, HitsByOthersArriveUnchangedAndUnreported) {
  // The fixture string is a bare list of objects, so the second soldier is appended with its own
  // leading comma.
  Load(Arena(kNpcAhead + R"(, {"prefab": "prefabs/npc_soldier.json", "name": "Other", "position": [5, 0, 10],
                              "overrides": [{"type": "NpcBrain", "sightRange": 0}]})"));
  // The head is the telling zone here: with its multiplier of 4 the soldier would be left with 60
  // instead of 90.
  ComponentAt<kit::BodyPartDamage>("Soldier/Model/Head")->ApplyDamage(HitBy(*At("Other"), 10));
  EXPECT_FLOAT_EQ(ComponentAt<kit::NpcDamage>("Soldier")->hitPoints, 90) << "no head multiplier for NPC fire";
  EXPECT_TRUE(hooks.hits.empty()) << "only the player's hits are passed to the game";
}

TEST_F(BodyPartDamageTest, ExplosionsSayTheyAre) {
  Load(Arena(kNpcAhead));
  ComponentAt<kit::BodyPartDamage>("Soldier/Model/Body")->ApplyDamage(HitBy(*At("FPS Player"), 10, true));
  ASSERT_EQ(hooks.hits.size(), 1u);
  EXPECT_TRUE(hooks.hits.front().isExplosion);
}

TEST_F(BodyPartDamageTest, ZoneWithoutNpcOnlyWarns) {
  // The object has a zone but no NpcDamage on itself or above it, so there is nobody to pass the
  // hit to.
  Load(Arena(R"({"name": "Stray", "tag": "Flesh", "components": [{"type": "BodyPartDamage"}]})"));
  // Cleared after loading, so that the single line expected below can come from ApplyDamage alone.
  engine::Log::Clear();
  ComponentAt<kit::BodyPartDamage>("Stray")->ApplyDamage(HitBy(*At("FPS Player"), 10));
  EXPECT_TRUE(hooks.hits.empty());
  auto lines = engine::Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("Stray"), std::string::npos) << lines[0].text;
}

TEST_F(BodyPartDamageTest, HeadShotMarkIsClearedWhenTheZoneIsEnabledAgain) {
  Load(Arena(kNpcAhead));
  auto* head = ComponentAt<kit::BodyPartDamage>("Soldier/Model/Head");
  ASSERT_TRUE(head->headShotSound) << "the soldier's head has a head-shot sound";
  head->ProduceHeadShot();
  EXPECT_TRUE(head->headShotProduced);
  // Switching the zone's own object off and on disables and enables the component, which is what
  // resets the mark. Both calls are needed, as setting an active object active changes nothing.
  head->gameObject().SetActive(false);
  head->gameObject().SetActive(true);
  EXPECT_FALSE(head->headShotProduced);
}

}  // namespace
}  // namespace kittest
