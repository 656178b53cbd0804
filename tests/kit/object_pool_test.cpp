// The object pool: parked objects wait inactive below the pool's transform and come back for the same
// prefab only; bullet marks left by shots go back to the pool when they have faded.
#include "platform/kit/object_pool.h"

#include "platform/kit/bullet_mark.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Follows bullet marks between the scene and the pool, first with direct Spawn and Park calls,
// then through real shots. A mark is attached to the object it was spawned on, moves below the
// pool when parked or faded, and is handed out again for the same prefab path. Reuse is shown by
// comparing object addresses, which works because a parked object is kept and not destroyed.
const std::string kPool = R"({"name": "Pool", "components": [{"type": "ObjectPool"}]})";
const std::string kMark = "prefabs/bullet_mark.json";

class ObjectPoolTest : public KitTest {};

TEST_F(ObjectPoolTest, ParkedObjectsWaitBelowThePoolAndAreReused) {
  Load(Arena(kPool + R"(, {"name": "Wall", "position": [0, 1, 5]})"));
  kit::ObjectPool* pool = kit::ObjectPool::Instance.get();
  ASSERT_EQ(pool, ComponentAt<kit::ObjectPool>("Pool"));
  engine::GameObject* mark =
      pool->Spawn(kMark, {1, 2, 3}, engine::Quat(1, 0, 0, 0), &At("Wall")->transform());
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->transform().parent(), &At("Wall")->transform());
  pool->Park(*mark);
  EXPECT_FALSE(mark->activeSelf()) << "parked objects are inactive";
  EXPECT_EQ(mark->transform().parent(), &pool->transform()) << "and sit below the pool";
  EXPECT_EQ(pool->ParkedCount(kMark), 1);
  // One mark is parked at this point, so a pool that ignored the prefab path would hand it out
  // here.
  EXPECT_EQ(
      pool->Spawn("prefabs/npc_dead_body.json", {0, 0, 0}, {1, 0, 0, 0})->GetComponent<kit::BulletMark>(),
      nullptr)
      << "another prefab is not served from the marks";
  engine::GameObject* again = pool->Spawn(kMark, {4, 5, 6}, engine::Quat(1, 0, 0, 0));
  EXPECT_EQ(again, mark) << "the parked mark comes back";
  EXPECT_TRUE(again->activeSelf());
  // Spawned without a parent this time, so the mark must leave the pool's transform and not stay
  // below it.
  EXPECT_EQ(again->transform().parent(), nullptr);
  EXPECT_NEAR(glm::length(again->transform().position() - engine::Vec3(4, 5, 6)), 0, 1e-5f);
  EXPECT_EQ(pool->ParkedCount(kMark), 0);
}

TEST_F(ObjectPoolTest, SecondPoolRemovesItself) {
  Load(Arena(kPool + R"(, {"name": "Pool2", "components": [{"type": "ObjectPool"}]})"));
  // The surplus pool is looked for after a full frame, by which time its removal has taken effect.
  Frames(1);
  EXPECT_EQ(At("Pool2"), nullptr);
  EXPECT_EQ(kit::ObjectPool::Instance.get(), ComponentAt<kit::ObjectPool>("Pool"));
}

TEST_F(ObjectPoolTest, ShotsLeaveMarksOnTheWorldThatFadeBackIntoThePool) {
  hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { arsenal.GiveWeapon(2); };
  Load(Arena(kPool + R"(, {"name": "Wall", "position": [0, 1.6, 6],
                           "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]})"));
  Frames(1);
  ASSERT_TRUE(Arsenal()->Fire());
  auto marks = At("Wall")->GetComponentsInChildren<kit::BulletMark>();
  ASSERT_EQ(marks.size(), 1u) << "the pistol's shot marks the wall, below it";
  // The wall's centre is at 6 and it is 1 deep, so its near face is at 6 - 0.5 = 5.5.
  EXPECT_NEAR(marks[0]->transform().position().z, 5.5f, 0.01f) << "on the wall's face";
  engine::GameObject* mark = &marks[0]->gameObject();
  // 660 frames are 11 s, one more than the mark's 10 s of life.
  Frames(60 * 11);  // 8 s shown, 2 s fading
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(mark->transform().parent(), &At("Pool")->transform()) << "faded marks go back to the pool";
  Frames(30);
  ASSERT_TRUE(Arsenal()->Fire());
  EXPECT_EQ(&At("Wall")->GetComponentsInChildren<kit::BulletMark>().at(0)->gameObject(), mark)
      << "the next shot reuses it";
}

}  // namespace
}  // namespace kittest
