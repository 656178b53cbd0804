// Killing every NPC at once, as the player's bullet (reported as player hits) or as another NPC's (not).
#include "platform/kit/kit_commands.h"

#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Builds a list without a leading or trailing comma, so it fits both into Arena and straight into
// an "objects" array. Soldier0 stands at x 0 and Soldier1 at x 4.
std::string TwoSoldiers() {
  std::string out;
  for (int i = 0; i < 2; ++i) {
    out += std::string(i ? "," : "") + R"({"prefab": "prefabs/npc_soldier.json", "name": "Soldier)" +
           std::to_string(i) + R"(", "position": [)" + std::to_string(4 * i) +
           R"(, 0, 12], "overrides": [{"type": "NpcBrain", "sightRange": 0}]})";
  }
  return out;
}

class KillNpcsTest : public KitTest {};

TEST_F(KillNpcsTest, KillsEveryLivingNpcAsThePlayerOrAsAnother) {
  struct Case {
    bool byPlayer;
    size_t reportedHits;
  };
  for (Case c : {Case{true, 2}, Case{false, 0}}) {
    // Loaded anew for each case, because the first pass leaves both soldiers dead.
    Load(Arena(TwoSoldiers()));
    hooks.hits.clear();
    std::string error;
    EXPECT_EQ(kit::KillNpcs(engine, c.byPlayer, error), 2) << error;
    EXPECT_TRUE(engine.FindGameObjectsWithTag("Flesh").empty()) << "by player " << c.byPlayer;
    EXPECT_EQ(hooks.hits.size(), c.reportedHits) << "by player " << c.byPlayer;
    for (const auto& hit : hooks.hits) EXPECT_EQ(hit.attacker, At("FPS Player"));
    EXPECT_EQ(kit::KillNpcs(engine, c.byPlayer, error), 0) << "the dead are not killed twice";
  }
}

TEST_F(KillNpcsTest, AsThePlayerNeedsAPlayer) {
  // Written without Arena, which would add the player this test has to do without.
  Load(R"({"objects": [)" + TwoSoldiers() + "]}");
  std::string error;
  // -1 marks a failure, as distinct from 0 for nobody killed. The failed call harms no one: the
  // next one still finds two soldiers.
  EXPECT_EQ(kit::KillNpcs(engine, true, error), -1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(kit::KillNpcs(engine, false, error), 2) << "another NPC's fire needs none";
  EXPECT_EQ(kit::KillNpcs(engine, true, error), 0) << "with no NPC left, there is nothing to shoot";
}

}  // namespace
}  // namespace kittest
