// Objective lines by mission index, and the document: the player walks through it, taking it sets the
// picked-up flag, and what the kit stuck into it survives it (bullet marks back in the pool, arrows loose).
#include "mission/objective_manager.h"

#include "mission/document_pick_up.h"
#include "platform/kit/arrow_projectile.h"
#include "platform/kit/object_pool.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/mission/mission_fixture.h"

namespace missiontest {
namespace {

class ObjectiveTest : public MissionTest {};

TEST_F(ObjectiveTest, OnlyTheSavedMissionsLineIsShownAndAnIndexBeyondFourShowsNone) {
  // The same engine reloads the scene for each index. 7 and -1 equal no line's number, so `i ==
  // level` expects all five to be off.
  for (int level : {0, 2, 4, 7, -1}) {
    LoadMission(level);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
      // Asks for the line's own flag, because the panel around the lines starts hidden and would
      // make Shown false for all of them.
      EXPECT_EQ(At("Canvas/ObjectivePanel/Objective" + std::to_string(i))->activeSelf(), i == level)
          << "mission " << level << ", line " << i;
    }
  }
}

TEST_F(ObjectiveTest, TakingTheDocumentSetsTheFlagLogsAndRemovesIt) {
  LoadMission();
  Frames(1);
  auto* document = ComponentAt<DocumentPickUp>("Missions/Mission0/Document");
  // The scene sets neither reference, so the document must have found the player by itself during
  // the first frame.
  EXPECT_EQ(document->playerObj.get(), At("FPS Player"));
  EXPECT_EQ(document->player.get(), Player());
  EXPECT_TRUE(
      physics->IsCollisionIgnored(*document->GetComponent<physics::BoxCollider>(), *Player()->capsule()))
      << "the player walks through the document";
  // Empties the log so that the comparison below covers just what PickUpItem writes; that list
  // must match exactly.
  engine::Log::Clear();
  document->PickUpItem();
  EXPECT_EQ(engine::Log::TakeTexts(), std::vector<std::string>{"true"});
  EXPECT_TRUE(Objectives()->isPickedUp);
  // The flag is set within the call, but the object's removal is checked only after a frame.
  Frames(1);
  EXPECT_EQ(At("Missions/Mission0/Document"), nullptr);
}

TEST_F(ObjectiveTest, ADocumentLeftInPlaceCanBeTakenAgain) {
  MissionContent content;
  // Overrides the document's own removeOnUse, so taking it leaves the object in the scene.
  content.roots[0] = R"({"prefab": "mission/document.json",
                         "overrides": [{"type": "DocumentPickUp", "removeOnUse": false}]})";
  LoadMission(0, content);
  Frames(1);
  ComponentAt<DocumentPickUp>("Missions/Mission0/Document")->PickUpItem();
  // The second call comes before any frame; it must leave the flag set and the object in place.
  ComponentAt<DocumentPickUp>("Missions/Mission0/Document")->PickUpItem();
  Frames(1);
  EXPECT_NE(At("Missions/Mission0/Document"), nullptr);
  EXPECT_TRUE(Objectives()->isPickedUp);
}

TEST_F(ObjectiveTest, BulletMarksGoBackToThePoolAndArrowsDropLooseAsPickups) {
  MissionContent content;
  content.roots[0] = R"({"prefab": "mission/document.json", "position": [0, 1, 3], "children": []})";
  // The pool is an extra root object, as the standard mission scene has none and the bullet mark
  // needs a place to return to.
  LoadMission(0, content, R"({"name": "Pool", "components": [{"type": "ObjectPool"}]})");
  Frames(1);
  engine::GameObject* document = At("Missions/Mission0/Document");
  // Mark and arrow are made children of the document, as if they had struck it. Without being
  // moved out first, they would go away with their parent.
  engine::GameObject* mark = engine.Instantiate("prefabs/bullet_mark.json", &document->transform());
  engine::GameObject* arrow = engine.Instantiate("prefabs/projectiles/arrow.json", &document->transform());
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(arrow, nullptr);
  // Lets both new objects start before the document is taken.
  Frames(1);
  document->GetComponent<DocumentPickUp>()->PickUpItem();
  Frames(1);
  EXPECT_EQ(mark->transform().parent(), &At("Pool")->transform()) << "parked below the pool";
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(arrow->transform().parent(), nullptr) << "a root object of the scene";
  EXPECT_EQ(arrow->tag(), "Usable");
  auto* projectile = arrow->GetComponent<kit::ArrowProjectile>();
  // Falling, not kinematic and with a solid collider: together these let physics move the arrow
  // and stop it on surfaces, while the "Usable" tag marks it as something to take.
  EXPECT_TRUE(projectile->falling);
  EXPECT_FALSE(projectile->rigidbody()->isKinematic);
  EXPECT_FALSE(projectile->boxCollider()->isTrigger);
  EXPECT_EQ(At("Missions/Mission0/Document"), nullptr);
}

}  // namespace
}  // namespace missiontest
