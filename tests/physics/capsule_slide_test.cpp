// The capsule mover through the world: it stops at walls and slides along them, however fast it is asked to
// go, stands on the floor, and knows when it is grounded.
#include "platform/physics/capsule_slide.h"

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace physics {
namespace {

constexpr float kRadius = 0.4f;
// Half of the 1.8 capsule height plus the skin, the small gap the mover keeps from surfaces. A
// change to the height in SetUp must be made here too.
constexpr float kStanding = 0.9f + kCapsuleSkin;  // capsule centre height resting on the floor

// Floor top at y 0, a wall whose face is at x 1.9 (z -10..10), and a second wall at z 3 (x 0..1.9) for a
// corner.
class SlideScene : public ::testing::Test {
 protected:
  // Boxes take half extents: the floor's centre at -0.5 plus 0.5 gives its top at 0, and the
  // wall's centre at 2 less 0.1 gives its face at 1.9. The capsule starts already resting on the
  // floor, 1.5 short of touching the wall.
  void SetUp() override {
    floor = AddStatic({0, -0.5f, 0}, {30, 0.5f, 30});
    wall = AddStatic({2, 1.5f, 0}, {0.1f, 1.5f, 10});
    BodyDesc desc;
    desc.shape = Shape::Capsule(kRadius, 1.8f);
    desc.motion = Motion::Kinematic;
    desc.position = {0, kStanding, 0};
    capsule = world.AddBody(desc);
  }
  BodyId AddStatic(glm::vec3 position, glm::vec3 half) {
    BodyDesc desc;
    desc.shape = Shape::Box(half);
    desc.position = position;
    return world.AddBody(desc);
  }
  // The capsule's centre, so the expected values allow for the radius or half height.
  glm::vec3 Position() { return world.GetTransform(capsule).position; }

  PhysicsWorld world;
  BodyId floor, wall, capsule;
};

TEST_F(SlideScene, WallStopsTheCapsuleAndItSlidesAlong) {
  struct Case {
    const char* name;
    glm::vec3 delta;
    int moves;
    bool cornerWall;
    float minZ;  // how far along the wall it should get
    float maxZ;
  };
  // The centre's x when the capsule touches the wall: 1.9 - 0.4 = 1.5.
  constexpr float kFaceX = 1.9f - kRadius;
  // Each case asks for more than 1.5 along x, so each must end at the wall. The z bounds say how
  // much sideways travel survives: 60 moves of 0.1 ask for 6, and 5.0 to 6.1 is accepted. In the
  // corner the second wall's face is at 2.9, so the centre should stop near 2.9 - 0.4 = 2.5,
  // within the bounds 2.1 to 2.6.
  const Case cases[] = {
      {"head on", {0.1f, 0, 0}, 40, false, -1e-3f, 1e-3f},
      {"head on with gravity", {0.1f, -0.2f, 0}, 40, false, -1e-3f, 1e-3f},
      {"diagonal slides along", {0.1f, -0.1f, 0.1f}, 60, false, 5.0f, 6.1f},
      {"one huge step does not tunnel", {50, 0, 0}, 1, false, -1e-3f, 1e-3f},
      {"huge diagonal step", {50, 0, 3}, 1, false, 2.5f, 3.1f},
      {"into a corner stays in it", {0.1f, -0.1f, 0.1f}, 60, true, 2.5f - kRadius, 3.0f - kRadius},
  };
  for (const Case& c : cases) {
    // The capsule is shared by all cases, so each one puts it back at the start.
    world.SetTransform(capsule, Pose{{0, kStanding, 0}});
    const BodyId corner = c.cornerWall ? AddStatic({1, 1.5f, 3}, {0.9f, 1.5f, 0.1f}) : kNoBody;
    CapsuleMove last;
    for (int i = 0; i < c.moves; ++i) {
      last = world.MoveCapsule(capsule, c.delta);
    }
    const glm::vec3 p = Position();
    EXPECT_LE(p.x, kFaceX + 1e-4f) << c.name << ": went into the wall";
    // Stopping up to two skins short is accepted, as the mover keeps a gap to the wall.
    EXPECT_GE(p.x, kFaceX - 2 * kCapsuleSkin) << c.name << ": stopped short of the wall";
    EXPECT_GE(p.z, c.minZ) << c.name;
    EXPECT_LE(p.z, c.maxZ) << c.name;
    EXPECT_GE(p.y, kStanding - 1e-3f) << c.name << ": sank into the floor";
    // Looks at the last move, which still pushes into the wall and so must report being blocked.
    EXPECT_TRUE(last.blocked) << c.name;
    if (corner) {
      // Takes the second wall out again so that it cannot stand in the way of a case added after
      // this one.
      world.RemoveBody(corner);
    }
  }
}

TEST_F(SlideScene, FallsToTheFloorAndReportsGround) {
  // With its centre at y 3 the capsule's bottom is at 2.1, far more than the 0.1 it is asked to
  // fall, so the move is made in full.
  world.SetTransform(capsule, Pose{{0, 3, 0}});
  const CapsuleMove inAir = world.MoveCapsule(capsule, {0, -0.1f, 0});
  EXPECT_FALSE(inAir.grounded) << "nothing below within the move";
  EXPECT_NEAR(inAir.moved.y, -0.1f, 1e-6f);
  CapsuleMove move;
  // Up to 8 units of fall are asked for where about 2 are needed, so the later moves press on the
  // floor. Sideways it covers at most 0.4, too little to reach the wall.
  for (int i = 0; i < 40; ++i) {
    move = world.MoveCapsule(capsule, {0.01f, -0.2f, 0});
  }
  EXPECT_TRUE(move.grounded);
  EXPECT_NEAR(Position().y, kStanding, 2e-4f) << "rests a skin above the floor";
  EXPECT_NEAR(move.moved.x, 0.01f, 1e-5f) << "walking on the floor keeps the whole horizontal move";
}

TEST_F(SlideScene, BlockedByOtherCapsulesButNotByIgnoredOrTriggers) {
  BodyDesc npc;
  npc.shape = Shape::Capsule(kRadius, 1.8f);
  npc.motion = Motion::Kinematic;
  npc.position = {-3, kStanding, 0};
  const BodyId other = world.AddBody(npc);
  BodyDesc zone;
  zone.shape = Shape::Box({0.5f, 1, 0.5f});
  zone.isTrigger = true;
  // The trigger spans x -2 to -1, right across the path, so a mover that stopped at triggers would
  // not get as far as the other capsule.
  zone.position = {-1.5f, 1, 0};
  world.AddBody(zone);
  world.MoveCapsule(capsule, {-5, 0, 0});
  // Two equal capsules touch when their centres are two radii apart: -3 + 0.8 = -2.2, plus the
  // skin.
  EXPECT_NEAR(Position().x, -3 + 2 * kRadius + kCapsuleSkin, 2e-4f) << "stops at the other capsule";
  world.IgnoreCollision(capsule, wall);
  world.MoveCapsule(capsule, {10, 0, 0});
  // From about -2.2 a move of 10 ends near 7.8. Anything above 3 is well past the wall's far side
  // at 2.1.
  EXPECT_GT(Position().x, 3.0f) << "an ignored wall does not block";
  EXPECT_TRUE(world.Contains(other));
}

}  // namespace
}  // namespace physics
