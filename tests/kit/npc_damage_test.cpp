// NPC health and death: hit zones off at once, held weapon off and the ragdoll on, the ragdoll and legacy
// death hooks, the secondary animation's "die" and the "OnMonsterDie" 2 s later; the dead-body death; the
// per-frame and enabled hooks.
#include "platform/kit/npc_damage.h"

#include "platform/kit/animation.h"
#include "platform/kit/animator.h"
#include "platform/kit/npc_brain.h"
#include "platform/physics/rigidbody.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Takes a soldier prefab through its death in the shared arena and checks what changes at once, at
// the end of the frame and 2 s later. Soldier() builds the scene text, Kill() strikes through the
// body's hit zone, and the tests read the result from the scene by path and from the call list
// kept by the recording hooks. That list keeps growing until a test clears it, so counts cover all
// calls since the last clear. Extra overrides follow the NpcBrain entry directly, so their text
// must begin with a comma.
std::string Soldier(const std::string& overrides = "") {
  return R"({"prefab": "prefabs/npc_soldier.json", "name": "Soldier", "position": [0, 0, 10],
             "overrides": [{"type": "NpcBrain", "sightRange": 0})" +
         overrides + "]}";
}

class NpcDamageTest : public KitTest {
 protected:
  // Goes through the zone's BodyPartDamage, not NpcDamage, so the hand-over from zone to owner is
  // exercised too. The 500 is far above the 100 hit points a soldier starts with.
  void Kill(const char* path = "Soldier") {
    kit::DamageInfo hit;
    hit.amount = 500;
    hit.attacker = At("FPS Player");
    hit.direction = {0, 0, 1};
    ComponentAt<kit::BodyPartDamage>(std::string(path) + "/Model/Body")->ApplyDamage(hit);
  }
  // Counts over the whole scene, so a ragdoll with parts tagged Flesh would also show up here.
  int ActiveFlesh() const { return static_cast<int>(engine.FindGameObjectsWithTag("Flesh").size()); }
};

TEST_F(NpcDamageTest, RagdollDeathSwitchesZonesAndWeaponOffAndLogsBothLines) {
  Load(Arena(Soldier()));
  Frames(2);
  ASSERT_EQ(ActiveFlesh(), 3) << "head, body and legs";
  TakeErrors();
  Kill();
  auto* npc = ComponentAt<kit::NpcDamage>("Soldier");
  EXPECT_TRUE(npc->isDead());
  EXPECT_EQ(ActiveFlesh(), 0) << "a dead NPC leaves no active object tagged Flesh";
  EXPECT_FALSE(At("Soldier/Model/Rifle")->activeSelf()) << "the held weapon model is switched off";
  EXPECT_TRUE(At("Soldier/Ragdoll")->activeSelf()) << "the ragdoll takes over";
  EXPECT_EQ(hooks.Calls("ragdoll"), (std::vector<std::string>{"ragdoll Soldier"}));
  EXPECT_EQ(hooks.Calls("legacy death"), (std::vector<std::string>{"legacy death Soldier"}));
  // One entry is expected although "legacy death Soldier" was recorded too: the filter goes by how
  // an entry begins.
  EXPECT_EQ(hooks.Calls("death"), (std::vector<std::string>{"death Soldier"}));
  EXPECT_FALSE(ComponentAt<kit::Animation>("Soldier/Model")->enabled()) << "the legacy animation is disabled";
  auto* secondary = ComponentAt<kit::Animation>("Soldier/Secondary");
  EXPECT_TRUE(secondary->IsPlaying("die")) << "the secondary animation plays its die clip";

  Frames(110);  // 1.83 s
  EXPECT_TRUE(secondary->enabled()) << "OnMonsterDie comes 2 s after the death";
  // 110 and 12 frames make 122, or 2.03 s at 60 a second, just past the 2 s mark.
  Frames(12);
  EXPECT_FALSE(secondary->isPlaying()) << "OnMonsterDie stops the secondary animation";
  EXPECT_FALSE(secondary->enabled()) << "and disables it";
  EXPECT_LT(At("Soldier/Ragdoll")->transform().position().y, 0.3f) << "the ragdoll body fell to the floor";
  EXPECT_NE(At("Soldier"), nullptr) << "a ragdoll NPC stays in the scene";

  // The call goes straight to the component, so the blow is delivered even though the zone is
  // switched off by now.
  Kill();
  EXPECT_EQ(hooks.Calls("death").size(), 1u) << "a dead NPC does not die again";
}

// The ragdoll starts on either path, but with an Animator the "Dead" flag takes the place of the
// "die" clip and the legacy hook. The Animator is added after loading, so the NPC has to notice it
// later than that.
TEST_F(NpcDamageTest, AnimatorDrivenDeathReportsNoLegacyDeath) {
  std::string scene = Arena(Soldier());
  Load(scene);
  // The same soldier with an Animator on its model: the animator drives it.
  At("Soldier/Model")->AddComponent<kit::Animator>();
  Kill();
  EXPECT_EQ(hooks.Calls("ragdoll"), (std::vector<std::string>{"ragdoll Soldier"}));
  EXPECT_TRUE(hooks.Calls("legacy death").empty());
  EXPECT_TRUE(ComponentAt<kit::Animator>("Soldier/Model")->GetBool("Dead"));
  EXPECT_FALSE(ComponentAt<kit::Animation>("Soldier/Secondary")->IsPlaying("die"));
}

TEST_F(NpcDamageTest, DeadBodyDeathReplacesTheNpcAtTheEndOfTheFrame) {
  Load(Arena(Soldier(R"(, {"type": "NpcDamage", "deathMode": 1})")));
  Frames(1);
  // Discards what was logged up to here, so that the check below sees only errors raised by the
  // death.
  TakeErrors();
  Kill();
  EXPECT_EQ(ActiveFlesh(), 0) << "zones are off at once, before the NPC is gone";
  EXPECT_NE(At("Soldier"), nullptr) << "destruction waits for the end of the frame";
  EXPECT_EQ(hooks.Calls("death"), (std::vector<std::string>{"death Soldier"}));
  EXPECT_TRUE(hooks.Calls("ragdoll").empty());
  EXPECT_TRUE(TakeErrors().empty()) << "no ragdoll, no death lines";
  Frames(1);
  EXPECT_EQ(At("Soldier"), nullptr) << "the NPC is destroyed";
  EXPECT_NE(engine.Find("Dead Body"), nullptr) << "its dead body lies in its place";
  EXPECT_NEAR(engine.Find("Dead Body")->transform().position().z, 10, 0.1f);
}

TEST_F(NpcDamageTest, GameStepRunsEveryFrameForLivingAndDeadNpcsAndOnEnable) {
  Load(Arena(Soldier()));
  EXPECT_EQ(hooks.Calls("enabled"), (std::vector<std::string>{"enabled Soldier"}));
  hooks.calls.clear();
  Frames(3);
  EXPECT_EQ(hooks.Calls("update").size(), 3u);
  Kill();
  // Cleared after the death, so that the two updates and the one enabling counted below all belong
  // to a dead NPC.
  hooks.calls.clear();
  Frames(2);
  EXPECT_EQ(hooks.Calls("update").size(), 2u) << "dead NPCs keep their per-frame step";
  At("Soldier")->SetActive(false);
  At("Soldier")->SetActive(true);
  EXPECT_EQ(hooks.Calls("enabled").size(), 1u);
}

TEST_F(NpcDamageTest, DeathComesBelowOneHitPoint) {
  struct Case {
    float damage;
    bool dead;
  };
  // Each case loads a new scene and so starts with full health. The damage goes to NpcDamage
  // directly, where no zone can scale it: 99 leaves 1 and the NPC lives, 99.5 leaves 0.5 and it
  // dies.
  for (Case c : {Case{99, false}, Case{99.5f, true}, Case{100, true}}) {
    Load(Arena(Soldier()));
    kit::DamageInfo hit;
    hit.amount = c.damage;
    ComponentAt<kit::NpcDamage>("Soldier")->ApplyDamage(hit);
    EXPECT_EQ(ComponentAt<kit::NpcDamage>("Soldier")->isDead(), c.dead) << "damage " << c.damage;
  }
}

}  // namespace
}  // namespace kittest
