// Arrows from the crossbow: they fly, stick below what they meet, wound NPCs through their zones, and once
// freed (dynamic body, solid collider, falling flag) drop to the floor where the use action takes them back.
#include "platform/kit/arrow_projectile.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

class ArrowProjectileTest : public KitTest {
 protected:
  void SetUp() override {
    hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { arsenal.GiveWeapon(1); };
  }
  void Shoot() {
    Frames(1);
    ASSERT_TRUE(Arsenal()->SelectWeapon(1));
    ASSERT_TRUE(Arsenal()->Fire());
    Frames(60);
  }
};

TEST_F(ArrowProjectileTest, SticksIntoTheBoardAndFallsWhenFreed) {
  Load(Arena(
      R"({"name": "Board", "position": [0, 1.6, 8], "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]})"));
  Shoot();
  auto arrows = At("Board")->GetComponentsInChildren<kit::ArrowProjectile>();
  ASSERT_EQ(arrows.size(), 1u) << "the arrow sticks below the board";
  kit::ArrowProjectile* arrow = arrows[0];
  EXPECT_TRUE(arrow->stuck());
  EXPECT_NEAR(arrow->transform().position().z, 7.9f + 0.1f, 0.05f) << "its tip just inside the board's face";
  EXPECT_EQ(Arsenal()->WeaponAt(1)->ammo, 0) << "one bolt, now in the board";

  // Freed the way the document's pickup frees it.
  arrow->transform().SetParent(nullptr, true);
  arrow->rigidbody()->set_isKinematic(false);
  arrow->boxCollider()->set_isTrigger(false);
  arrow->gameObject().set_tag("Usable");
  arrow->falling = true;
  Frames(120);
  EXPECT_LT(arrow->transform().position().y, 0.1f) << "it dropped to the floor";
  Arsenal()->WeaponAt(1)->reserve = 5;
  arrow->PickUpItem();
  EXPECT_EQ(Arsenal()->WeaponAt(1)->reserve, 6) << "picked up, it is a bolt again";
  Frames(1);
  EXPECT_TRUE(At("Board")->GetComponentsInChildren<kit::ArrowProjectile>().empty());
  EXPECT_EQ(engine.FindObjectOfType<kit::ArrowProjectile>(), nullptr) << "and gone from the floor";
}

TEST_F(ArrowProjectileTest, WoundsAnNpcThroughTheZoneItMeets) {
  Load(Arena(R"({"prefab": "prefabs/npc_soldier.json", "name": "Soldier", "position": [0, 0, 4],
                 "overrides": [{"type": "NpcBrain", "sightRange": 0}]})"));
  Shoot();
  ASSERT_EQ(hooks.hits.size(), 1u);
  EXPECT_EQ(hooks.hits[0].zone->gameObject().name(), "Head")
      << "shot level from the eyes, 4 units: it has not dropped yet";
  EXPECT_TRUE(ComponentAt<kit::NpcDamage>("Soldier")->isDead()) << "60 times 4";
}

}  // namespace
}  // namespace kittest
