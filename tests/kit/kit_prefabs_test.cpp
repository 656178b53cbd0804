// Every prefab the kit ships builds without a reported problem, and the pieces the game relies on are there:
// the player's name and tag, the NPC's "Flesh" zones, the pickups' and the document's "Usable" colliders.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/minimap/minimap_pin.h"
#include "platform/physics/collider.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

class KitPrefabsTest : public KitTest {};

TEST_F(KitPrefabsTest, EveryPrefabBuildsCleanly) {
  const std::filesystem::path root = std::filesystem::path(DOSSIER_ASSETS_DIR) / "prefabs";
  int built = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    // The ad layer's prefabs need the game's types and objects; tests/ads builds them.
    if (entry.path().parent_path() == root / "ads") continue;
    const std::string prefab = std::filesystem::relative(entry.path(), root.parent_path()).string();
    engine::GameObject* object = engine.Instantiate(prefab);
    ASSERT_NE(object, nullptr) << prefab;
    EXPECT_TRUE(engine.scenes().lastProblems().empty()) << prefab << Joined(engine.scenes().lastProblems());
    engine.Destroy(*object);
    ++built;
  }
  EXPECT_GE(built, 15);
}

TEST_F(KitPrefabsTest, ThePiecesTheGameLooksFor) {
  Load(Arena(R"({"prefab": "prefabs/npc_soldier.json"},
                {"prefab": "prefabs/document.json", "position": [3, 0, 3]},
                {"prefab": "prefabs/pickups/rifle_pickup.json", "position": [-3, 0, 3]})"));
  EXPECT_NE(engine.Find("FPS Player"), nullptr);
  EXPECT_EQ(engine.FindWithTag("Player"), At("FPS Player"));
  EXPECT_EQ(engine.FindGameObjectsWithTag("Flesh").size(), 3u);
  EXPECT_NE(At("Document")->GetComponent<physics::Collider>(), nullptr);
  EXPECT_EQ(At("Document")->tag(), "Usable");
  EXPECT_NE(engine.Find("ImportantDocument")->GetComponent<minimap::MinimapPin>(), nullptr);
  EXPECT_EQ(At("Assault Rifle Pickup")->tag(), "Usable");
  EXPECT_NE(At("Assault Rifle Pickup")->GetComponent<physics::Collider>(), nullptr);
}

}  // namespace
}  // namespace kittest
