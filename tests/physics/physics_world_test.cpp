// The physics world seen from its callers: ray and sphere queries, contact begins once per begin, ignored
// pairs, disabled bodies, and bit-for-bit replays.
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <glm/geometric.hpp>
#include <string>

namespace physics {
namespace {

// Seconds per step: 50 steps make one second, so the 400-step scenarios below cover eight.
constexpr float kStep = 0.02f;

// The second argument holds half extents, so a half of 0.5 gives a box 1 wide. Motion is left at
// the BodyDesc default, which the dynamic and kinematic builders replace.
BodyDesc StaticBox(glm::vec3 position, glm::vec3 half) {
  BodyDesc desc;
  desc.shape = Shape::Box(half);
  desc.position = position;
  return desc;
}

// Centre -0.5 and half height 0.5 put the top face at y 0, so a body at rest on it has its centre
// at its own half height.
BodyDesc Floor() { return StaticBox({0, -0.5f, 0}, {30, 0.5f, 30}); }

// Tests that need a ball take this description and replace its shape, keeping the motion and the
// mass.
BodyDesc DynamicBox(glm::vec3 position, float half) {
  BodyDesc desc = StaticBox(position, glm::vec3(half));
  desc.motion = Motion::Dynamic;
  desc.mass = 1.0f;
  return desc;
}

// The second shape argument is the full height with both caps, so a capsule standing on the floor
// has its centre at 0.9. The tests use 0.91 to keep it just clear.
BodyDesc KinematicCapsule(glm::vec3 position) {
  BodyDesc desc;
  desc.shape = Shape::Capsule(0.4f, 1.8f);
  desc.motion = Motion::Kinematic;
  desc.position = position;
  return desc;
}

BodyDesc TriggerBox(glm::vec3 position, glm::vec3 half) {
  BodyDesc desc = StaticBox(position, half);
  desc.isTrigger = true;
  return desc;
}

// Begins of the pair over `steps` steps, with `script` run before each step.
int CountBegins(
    PhysicsWorld& world, BodyId a, BodyId b, int steps, const std::function<void(int)>& script = [](int) {}) {
  // Begins are read after each step because the list covers the latest step alone; reading it once
  // at the end would miss the earlier ones. The script runs before the step, so its moves count in
  // that same step.
  int count = 0;
  for (int step = 0; step < steps; ++step) {
    script(step);
    world.Step(kStep);
    for (const ContactEvent& e : world.ContactBegins()) {
      // Either order is accepted, so callers need not know which of the two bodies has the lower
      // id.
      if ((e.bodyA == a && e.bodyB == b) || (e.bodyA == b && e.bodyB == a)) {
        ++count;
      }
    }
  }
  return count;
}

// This sets the pose outright, without a sweep, so walls do not stop the body as they do in
// MoveCapsule. The rotation goes back to the Pose default.
void Place(PhysicsWorld& world, BodyId body, glm::vec3 position) { world.SetTransform(body, Pose{position}); }

// A ray along +x at height 0.5 meets a trigger at x 2.5..3.5, box A at 4.5..5.5 and box B at 9.5..10.5.
class RayScene : public ::testing::Test {
 protected:
  // This is a mask bit, not a layer index: ~kWallLayer clears the bit and leaves the other layers
  // visible.
  static constexpr uint32_t kWallLayer = 2;
  // The order of these calls matters to OverlapSphere's test, which expects the floor ahead of box
  // A. The shooter stands around the ray's origin, so a ray without an exclude starts inside its
  // capsule.
  void SetUp() override {
    floor = world.AddBody(Floor());
    trigger = world.AddBody(TriggerBox({3, 0.5f, 0}, glm::vec3(0.5f)));
    BodyDesc a = StaticBox({5, 0.5f, 0}, glm::vec3(0.5f));
    a.layer = kWallLayer;
    boxA = world.AddBody(a);
    boxB = world.AddBody(StaticBox({10, 0.5f, 0}, glm::vec3(0.5f)));
    shooter = world.AddBody(KinematicCapsule({0, 0.9f, 0}));
  }
  PhysicsWorld world;
  BodyId floor, trigger, boxA, boxB, shooter;
  const glm::vec3 origin{0, 0.5f, 0};
};

TEST_F(RayScene, RaycastFindsTheNearestVisibleBody) {
  // The ignored pair matters to a ray only when the shooter is its excluded body. The rows that
  // exclude box A or mask its layer still find box B at 9.5.
  world.IgnoreCollision(shooter, boxB);
  struct Case {
    const char* name;
    glm::vec3 direction;
    float maxDistance;
    QueryFilter filter;
    BodyId expected;
    float distance;
  };
  // Box A's near face is at 5 - 0.5 = 4.5, so a ray of 4.4 falls short. Direction {3, 0, 0} still
  // gives 4.5, which shows that distance is in world units and not in multiples of the direction's
  // length.
  const Case cases[] = {
      {"nearest solid, trigger skipped", {1, 0, 0}, 50, {}, boxA, 4.5f},
      {"triggers when asked", {1, 0, 0}, 50, {.includeTriggers = true}, trigger, 2.5f},
      {"excluded body skipped", {1, 0, 0}, 50, {.exclude = boxA}, boxB, 9.5f},
      {"layer masked out", {1, 0, 0}, 50, {.mask = ~kWallLayer}, boxB, 9.5f},
      {"ignored by the excluded shooter",
       {1, 0, 0},
       50,
       {.mask = ~kWallLayer, .exclude = shooter},
       kNoBody,
       0},
      {"too short", {1, 0, 0}, 4.4f, {}, kNoBody, 0},
      {"pointing away", {-1, 0, 0}, 50, {}, kNoBody, 0},
      {"unnormalised direction", {3, 0, 0}, 50, {}, boxA, 4.5f},
      {"down to the floor", {0, -1, 0}, 50, {.exclude = shooter}, floor, 0.5f},
  };
  for (const Case& c : cases) {
    const auto hit = world.Raycast(origin, c.direction, c.maxDistance, c.filter);
    // kNoBody converts to false, so the rows that expect nothing demand an empty hit.
    ASSERT_EQ(hit.has_value(), static_cast<bool>(c.expected)) << c.name;
    if (!hit) {
      continue;
    }
    EXPECT_EQ(hit->body, c.expected) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    const glm::vec3 dir = glm::normalize(c.direction);
    EXPECT_NEAR(glm::length(hit->point - (origin + dir * c.distance)), 0.0f, 1e-4f) << c.name;
    // The ray meets each expected face head on, so the normal must be exactly opposite to it and
    // the dot product 1. A slanted target would need another check.
    EXPECT_NEAR(glm::dot(hit->normal, -dir), 1.0f, 1e-4f) << c.name << ": normal should face the ray";
  }
}

TEST_F(RayScene, RayStartingInsideABodyDoesNotHitIt) {
  // No body is excluded here. The height of 0.9 still meets box A, whose top is at 1.
  const auto hit = world.Raycast({0, 0.9f, 0}, {1, 0, 0}, 50);  // from inside the shooter's capsule
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, boxA) << "the shooter's own capsule must not block its ray";
}

TEST_F(RayScene, RaycastAllListsEveryBodyNearestFirst) {
  // The ray passes 0.5 above the floor, which is why the floor is missing from the list. The
  // distances rise from 2.5 through 4.5 to 9.5.
  const auto hits = world.RaycastAll(origin, {1, 0, 0}, 50, {.includeTriggers = true, .exclude = shooter});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].body, trigger);
  EXPECT_EQ(hits[1].body, boxA);
  EXPECT_EQ(hits[2].body, boxB);
  EXPECT_NEAR(hits[2].distance, 9.5f, 1e-4f);
}

TEST_F(RayScene, OverlapSphereFindsTouchingBodies) {
  struct Case {
    const char* name;
    glm::vec3 center;
    float radius;
    QueryFilter filter;
    std::vector<BodyId> expected;
  };
  // In the first row the sphere's centre is 0.7 from box A's side and 0.5 above the floor, both
  // under the radius of 0.8. The corner row is 0.4 away on each axis, so a test against the
  // sphere's bounding box would wrongly accept it. The trigger's top at y 1 is 0.2 below the last
  // two centres.
  const Case cases[] = {
      {"box and floor", {5, 0.5f, 1.2f}, 0.8f, {}, {floor, boxA}},
      {"floor masked out", {5, 0.5f, 1.2f}, 0.8f, {.mask = kWallLayer}, {boxA}},
      {"just short of the box corner", {5.9f, 1.4f, 0.9f}, 0.6f, {}, {}},  // corner is sqrt(0.48) ~ 0.69 away
      {"trigger only when asked", {3, 1.2f, 0}, 0.3f, {.includeTriggers = true}, {trigger}},
      {"trigger skipped by default", {3, 1.2f, 0}, 0.3f, {}, {}},
  };
  for (const Case& c : cases) {
    // Comparing vectors makes the order of the result part of the check, not just its members.
    EXPECT_EQ(world.OverlapSphere(c.center, c.radius, c.filter), c.expected) << c.name;
  }
}

TEST(PhysicsWorldRay, HitsEachShapeAtItsSurface) {
  // A quarter turn about z lays the capsule's long axis along the ray, so its cap starts half the
  // full height before the centre: 5 - 1 = 4. The turn about y does the same with the box's half
  // depth of 1.
  const glm::quat lying = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  struct Case {
    const char* name;
    Shape shape;
    glm::quat rotation;
    float offsetZ;  // of the ray
    float distance;
    glm::vec3 normal;
  };
  // Off centre by 0.3, the ray meets the sphere sqrt(0.25 - 0.09) = 0.4 before its middle, at 5 -
  // 0.4 = 4.6. The normal is (-0.4, 0, 0.3) divided by the radius 0.5, which gives (-0.8, 0, 0.6).
  const Case cases[] = {
      {"sphere", Shape::Sphere(0.5f), {}, 0.0f, 4.5f, {-1, 0, 0}},
      {"sphere off centre", Shape::Sphere(0.5f), {}, 0.3f, 4.6f, {-0.8f, 0, 0.6f}},
      {"upright capsule", Shape::Capsule(0.5f, 2.0f), {}, 0.0f, 4.5f, {-1, 0, 0}},
      {"lying capsule, cap first", Shape::Capsule(0.3f, 2.0f), lying, 0.0f, 4.0f, {-1, 0, 0}},
      {"turned box", Shape::Box({0.2f, 0.5f, 1.0f}), turned, 0.0f, 4.0f, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.shape = c.shape;
    desc.position = {5, 0, 0};
    desc.rotation = c.rotation;
    const BodyId body = world.AddBody(desc);
    const auto hit = world.Raycast({0, 0, c.offsetZ}, {1, 0, 0}, 20);
    ASSERT_TRUE(hit.has_value()) << c.name;
    EXPECT_EQ(hit->body, body) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f) << c.name;
  }
}

// The script outlives the call to setup, so scripts capture body ids by value. The world they may
// capture by reference, because it lives until the scenario has run.
struct BeginScenario {
  const char* name;
  int steps;
  int expected;
  // Builds the scene and returns the pair to watch; the script moves things before each step.
  std::function<std::pair<BodyId, BodyId>(PhysicsWorld&, std::function<void(int)>&)> setup;
};

TEST(PhysicsWorldContacts, BeginReportsOncePerBegin) {
  const BeginScenario scenarios[] = {
      {"box falls on the floor and stays (through sleep)", 400, 1,
       [](PhysicsWorld& w, std::function<void(int)>&) {
         // C++ does not fix which of the two arguments is evaluated first, so either body may get
         // the lower id. CountBegins matches both orders.
         return std::pair(w.AddBody(Floor()), w.AddBody(DynamicBox({0, 1, 0}, 0.25f)));
       }},
      {"box kicked up lands again", 400, 2,
       [](PhysicsWorld& w, std::function<void(int)>& script) {
         const BodyId box = w.AddBody(DynamicBox({0, 1, 0}, 0.25f));
         script = [&w, box](int step) {
           // By step 200, four seconds in, the box has landed and come to rest. The kick lifts it
           // clear, so the first contact ends and the landing is a second begin.
           if (step == 200) {
             w.SetLinearVelocity(box, {0, 4, 0});
           }
         };
         return std::pair(w.AddBody(Floor()), box);
       }},
      {"capsule enters a trigger and stays", 150, 1,
       [](PhysicsWorld& w, std::function<void(int)>& script) {
         const BodyId capsule = w.AddBody(KinematicCapsule({0, 1, 0}));
         script = [&w, capsule](int step) {
           // The trigger spans x 4 to 6 and the capsule's radius is 0.4, so they meet near x 3.6,
           // at about step 36. From step 50 the capsule stands still at x 5, where no further
           // begin may come.
           Place(w, capsule, {static_cast<float>(std::min(step, 50)) * 0.1f, 1, 0});
         };
         return std::pair(w.AddBody(TriggerBox({5, 1, 0}, glm::vec3(1))), capsule);
       }},
      {"capsule leaves a trigger and comes back", 200, 2,
       [](PhysicsWorld& w, std::function<void(int)>& script) {
         const BodyId capsule = w.AddBody(KinematicCapsule({0, 1, 0}));
         script = [&w, capsule](int step) {
           // The capsule walks out to x 10 and turns back at step 100. It is clear of the trigger
           // beyond x 6.4 and enters again from the far side at about step 136.
           const int s = step < 100 ? step : 200 - step;
           Place(w, capsule, {static_cast<float>(s) * 0.1f, 1, 0});
         };
         return std::pair(w.AddBody(TriggerBox({5, 1, 0}, glm::vec3(1))), capsule);
       }},
      {"capsule held against a wall", 100, 1,
       [](PhysicsWorld& w, std::function<void(int)>& script) {
         const BodyId capsule = w.AddBody(KinematicCapsule({0, 5, 0}));
         script = [&w, capsule](int step) {
           // The wall's face is at 2 - 0.1 = 1.9 and the capsule's front stops at 1.49 + 0.4 =
           // 1.89. A gap of 0.01 must still count as one lasting contact.
           Place(w, capsule, {std::min(static_cast<float>(step) * 0.05f, 1.49f), 5, 0});
         };
         return std::pair(w.AddBody(StaticBox({2, 5, 0}, {0.1f, 3, 3})), capsule);
       }},
      {"capsule bumps a wall twice", 100, 2,
       [](PhysicsWorld& w, std::function<void(int)>& script) {
         const BodyId capsule = w.AddBody(KinematicCapsule({0, 5, 0}));
         // Every 25 steps the place changes: x 1.0 leaves a gap of 0.5 to the wall and x 1.5 just
         // touches it. Over 100 steps the capsule touches during 25 to 49 and 75 to 99, hence two
         // begins.
         script = [&w, capsule](int step) { Place(w, capsule, {(step / 25) % 2 == 1 ? 1.5f : 1.0f, 5, 0}); };
         return std::pair(w.AddBody(StaticBox({2, 5, 0}, {0.1f, 3, 3})), capsule);
       }},
      {"ball rolls through a trigger", 150, 1,
       [](PhysicsWorld& w, std::function<void(int)>& script) {
         // With its centre at 0.3 and a radius of 0.3 the ball starts on the floor. Its contact
         // with the floor is not counted, because the floor is not in the watched pair.
         BodyDesc ball = DynamicBox({0, 0.3f, 0}, 0.3f);
         ball.shape = Shape::Sphere(0.3f);
         const BodyId id = w.AddBody(ball);
         w.AddBody(Floor());
         script = [&w, id](int step) {
           if (step == 0) {
             w.SetLinearVelocity(id, {5, 0, 0});
           }
         };
         return std::pair(w.AddBody(TriggerBox({5, 1, 0}, glm::vec3(1))), id);
       }},
  };
  for (const BeginScenario& s : scenarios) {
    PhysicsWorld world;
    // Scenarios that need no movement leave this empty script as it is; the others replace it in
    // setup, which therefore runs before CountBegins.
    std::function<void(int)> script = [](int) {};
    const auto [a, b] = s.setup(world, script);
    EXPECT_EQ(CountBegins(world, a, b, s.steps, script), s.expected) << s.name;
  }
}

TEST(PhysicsWorldContacts, KinematicCapsulePushesASleepingBox) {
  PhysicsWorld world;
  world.AddBody(Floor());
  const BodyId box = world.AddBody(DynamicBox({3, 0.25f, 0}, 0.25f));
  const BodyId capsule = world.AddBody(KinematicCapsule({-3, 0.91f, 0}));
  // Long enough for the box to fall asleep before the capsule (walking at 2.5 m/s) arrives.
  const int begins = CountBegins(world, capsule, box, 250, [&](int step) {
    // The capsule waits at x -3 for 100 steps, two seconds, then moves 0.05 a step. It reaches the
    // box's near face at about step 207 and ends at x 4.45.
    Place(world, capsule, {-3 + static_cast<float>(std::max(0, step - 100)) * 0.05f, 0.91f, 0});
  });
  EXPECT_EQ(begins, 1) << "the capsule meets the box once and keeps pushing it";
  // The box started at x 3, so passing 4 shows that the contact woke it and kept it moving ahead
  // of the capsule.
  EXPECT_GT(world.GetTransform(box).position.x, 4.0f) << "the box should have been pushed along";
}

TEST(PhysicsWorldContacts, ThrownBallsStopAtWhatTheyHit) {
  BodyDesc thinWall = StaticBox({4, 1, 0}, {0.1f, 2, 2});
  struct Case {
    const char* name;
    BodyDesc target;
    float surfaceX;  // the target's face towards the ball
    float radius;
    float speed;  // per step: more than the ball's size
  };
  // A surface is the target's centre less its radius or half width: 4 - 0.4 = 3.6 and 4 - 0.1 =
  // 3.9. At 30 units a second the ball moves 0.6 a step, three times the wall's thickness, so
  // checking the end positions alone could miss the wall.
  const Case cases[] = {
      {"standing capsule, not yet simulated", KinematicCapsule({4, 0.91f, 0}), 3.6f, 0.2f, 12},
      {"thin wall", thinWall, 3.9f, 0.1f, 30},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    const BodyId target = world.AddBody(c.target);
    // The ball is added after this loop, so the target has stood untouched for a second before
    // anything flies at it.
    for (int i = 0; i < 50; ++i)
      world.Step(kStep);  // a capsule standing still this long leaves the simulation
    BodyDesc ball = DynamicBox({0, 1.2f, 0}, c.radius);
    ball.shape = Shape::Sphere(c.radius);
    const BodyId id = world.AddBody(ball);
    world.SetLinearVelocity(id, {c.speed, 0, 0});
    float farthest = 0.0f;
    // The position is sampled in the script, before each step, so farthest follows the ball
    // through the flight and not just where it ends up.
    const int begins = CountBegins(world, target, id, 40, [&](int) {
      farthest = std::max(farthest, world.GetTransform(id).position.x);
    });
    EXPECT_EQ(begins, 1) << c.name;
    // The ball's centre may come no nearer than its radius: 3.6 - 0.2 = 3.4 for the capsule and
    // 3.9 - 0.1 = 3.8 for the wall, each with 0.05 to spare.
    EXPECT_LT(farthest, c.surfaceX - c.radius + 0.05f) << c.name << ": the ball went into or through it";
  }
}

// More resting contacts than Bullet's preallocated pools hold (a few hundred): the rest come from the heap,
// and every box still lands, rests and reports its begin with the floor once.
TEST(PhysicsWorldContacts, MoreContactsThanThePoolsHoldStillSimulate) {
  PhysicsWorld world;
  const BodyId floor = world.AddBody(Floor());
  std::vector<BodyId> boxes;
  // This makes 576 boxes, each 1 wide and 1.5 from the next, so they touch the floor but not each
  // other. They span about -17 to 17.5, well within the floor's 30, and start 0.1 above it.
  for (int i = 0; i < 24; ++i) {
    for (int j = 0; j < 24; ++j)
      boxes.push_back(world.AddBody(DynamicBox({i * 1.5f - 17, 0.6f, j * 1.5f - 17}, 0.5f)));
  }
  // One counter per box, at the same index as in boxes. A single total could hide one box reported
  // twice and another not at all.
  std::vector<int> begins(boxes.size(), 0);
  for (int step = 0; step < 60; ++step) {
    world.Step(kStep);
    for (const ContactEvent& e : world.ContactBegins()) {
      // CountBegins watches one pair and steps the world itself, so here each event is looked up
      // among the boxes instead.
      for (size_t k = 0; k < boxes.size(); ++k) {
        if ((e.bodyA == floor && e.bodyB == boxes[k]) || (e.bodyB == floor && e.bodyA == boxes[k]))
          ++begins[k];
      }
    }
  }
  for (size_t k = 0; k < boxes.size(); ++k) {
    EXPECT_EQ(begins[k], 1) << "box " << k;
    EXPECT_NEAR(world.GetTransform(boxes[k]).position.y, 0.5f, 0.05f) << "box " << k << " rests on the floor";
  }
}

TEST(PhysicsWorldContacts, EventNamesLowerIdFirstAndMarksTriggerPairs) {
  PhysicsWorld world;
  const BodyId capsule = world.AddBody(KinematicCapsule({0, 1, 0}));
  const BodyId zone = world.AddBody(TriggerBox({0, 1, 0}, glm::vec3(1)));
  world.Step(kStep);
  ASSERT_EQ(world.ContactBegins().size(), 1u);
  const ContactEvent& e = world.ContactBegins()[0];
  EXPECT_EQ(e.bodyA, std::min(capsule, zone));
  EXPECT_EQ(e.bodyB, std::max(capsule, zone));
  EXPECT_TRUE(e.isTriggerPair);
  // The capsule lies wholly inside the box, so the overlap is the capsule itself, and no point of
  // it is more than 0.9 from the centre.
  EXPECT_LE(glm::length(e.point - glm::vec3(0, 1, 0)), 1.0f) << "the point should lie in the overlap";
}

TEST(PhysicsWorldContacts, IgnoredPairsNeitherReportNorCollide) {
  PhysicsWorld world;
  const BodyId floor = world.AddBody(Floor());
  const BodyId box = world.AddBody(DynamicBox({0, 1, 0}, 0.25f));
  const BodyId zone = world.AddBody(TriggerBox({5, 1, 0}, glm::vec3(1)));
  const BodyId capsule = world.AddBody(KinematicCapsule({0, 1, 3}));
  world.IgnoreCollision(box, floor);
  world.IgnoreCollision(capsule, zone);
  int events = 0;
  for (int step = 0; step < 100; ++step) {
    // The capsule slides from z 3 to 0 in 30 steps while moving along x, then crosses the trigger
    // at x 4 to 6. This path stays more than 2 units from the falling box, so the two cannot add
    // an event of their own.
    Place(world, capsule,
          {static_cast<float>(step) * 0.1f, 1, 3 - static_cast<float>(std::min(step, 30)) * 0.1f});
    world.Step(kStep);
    // Events of all pairs are summed, so an unexpected contact between any two bodies would fail
    // the test as well.
    events += static_cast<int>(world.ContactBegins().size());
  }
  EXPECT_EQ(events, 0) << "ignored pairs must report nothing";
  // The floor's underside is at y -1, so a centre below -2 means the box has passed right through.
  EXPECT_LT(world.GetTransform(box).position.y, -2.0f) << "the box should fall through the floor it ignores";
}

TEST(PhysicsWorldContacts, UnignoringAnOverlappingPairReportsABegin) {
  PhysicsWorld world;
  const BodyId capsule = world.AddBody(KinematicCapsule({0, 1, 0}));
  const BodyId zone = world.AddBody(TriggerBox({0, 1, 0}, glm::vec3(1)));
  world.IgnoreCollision(capsule, zone);
  EXPECT_EQ(CountBegins(world, capsule, zone, 10), 0) << "ignored while inside";
  world.IgnoreCollision(capsule, zone, false);
  // Neither body moves between the two counts, so this begin can come only from the pair counting
  // again.
  EXPECT_EQ(CountBegins(world, capsule, zone, 10), 1) << "the overlap begins once it counts again";
}

TEST(PhysicsWorldContacts, DisabledBodyTakesNoPart) {
  PhysicsWorld world;
  const BodyId zone = world.AddBody(TriggerBox({5, 1, 0}, glm::vec3(1)));
  const BodyId wall = world.AddBody(StaticBox({8, 1, 0}, {0.2f, 2, 2}));
  const BodyId capsule = world.AddBody(KinematicCapsule({0, 1, 0}));
  world.SetEnabled(zone, false);
  world.SetEnabled(wall, false);
  // The walk ends at x 5.9, inside the disabled trigger, after crossing its near side at x 4.
  const int begins = CountBegins(world, capsule, zone, 60, [&](int step) {
    Place(world, capsule, {static_cast<float>(step) * 0.1f, 1, 0});
  });
  EXPECT_EQ(begins, 0) << "a disabled trigger reports nothing";
  // The capsule now stands on the ray's path, so it has to be excluded for the ray to come back
  // empty.
  EXPECT_FALSE(world.Raycast({0, 1, 0}, {1, 0, 0}, 20, {.includeTriggers = true, .exclude = capsule}))
      << "rays pass disabled bodies";
  EXPECT_TRUE(world.OverlapSphere({8, 1, 0}, 1, {.includeTriggers = true}).empty());
  // From x 5.9 the sweep of 4 runs through the wall's place at 7.8 to 8.2.
  const CapsuleMove move = world.MoveCapsule(capsule, {4, 0, 0});
  EXPECT_FALSE(move.blocked) << "a disabled wall does not block";
  // The capsule is put back inside the zone before the zone is enabled, so the begin comes from
  // enabling and not from movement.
  Place(world, capsule, {5, 1, 0});
  world.SetEnabled(zone, true);
  EXPECT_EQ(CountBegins(world, capsule, zone, 5), 1) << "enabled again around the capsule: one begin";
}

// A layer holding only bodies that look away from the capsule is skipped; one body on it that looks at the
// capsule, enabled, disabled or enabled again, decides whether the layer is looked at.
TEST(PhysicsWorldContacts, BodiesLookingAwayShareALayerWithOnesThatSee) {
  constexpr uint32_t kZones = 1u << 3;
  BodyDesc blind = TriggerBox({5, 1, 0}, glm::vec3(1));
  blind.layer = kZones;
  // The capsule keeps the default layer. Clearing that bit makes this body look away from it,
  // though the capsule's own mask is not narrowed.
  blind.mask = ~kDefaultLayer;
  // The seeing bodies are copies with a different mask, so they share layer, place and size with
  // the blind ones, and the mask alone explains a different result.
  BodyDesc seeing = blind;
  seeing.mask = kAllLayers;
  BodyDesc blindWall = StaticBox({2, 1, 0}, {0.1f, 2, 2});
  blindWall.layer = kZones;
  blindWall.mask = ~kDefaultLayer;
  BodyDesc wall = blindWall;
  wall.mask = kAllLayers;
  struct Case {
    const char* name;
    bool seeingThere, seeingDisabled, seeingBack;
    int begins;
    bool blocked;
  };
  const Case cases[] = {
      {"only bodies looking away", false, false, false, 0, false},
      {"one that sees", true, false, false, 1, true},
      {"the one that sees disabled", true, true, false, 0, false},
      {"disabled and enabled again", true, true, true, 1, true},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    const BodyId blindZone = world.AddBody(blind);
    world.AddBody(blindWall);
    // Without a seeing zone the id stays kNoBody. No event matches it, so the count is 0, as the
    // first row expects.
    BodyId zone = kNoBody;
    BodyId seeingWall = kNoBody;
    if (c.seeingThere) {
      zone = world.AddBody(seeing);
      seeingWall = world.AddBody(wall);
      for (const BodyId body : {zone, seeingWall}) {
        // The switches run in this order, so the last row disables and then enables, and the row
        // before it stops at disabled. All of it happens before the capsule exists.
        if (c.seeingDisabled) world.SetEnabled(body, false);
        if (c.seeingBack) world.SetEnabled(body, true);
      }
    }
    const BodyId capsule = world.AddBody(KinematicCapsule({0, 1, 0}));
    // The sweep from x 0 by 4 has to cross the walls at x 2. It runs first, because the steps
    // below place the capsule directly and pass the walls unhindered.
    EXPECT_EQ(world.MoveCapsule(capsule, {4, 0, 0}).blocked, c.blocked) << c.name;
    const int begins = CountBegins(world, capsule, zone, 60, [&](int step) {
      Place(world, capsule, {static_cast<float>(step) * 0.1f, 1, 0});
    });
    EXPECT_EQ(begins, c.begins) << c.name;
    EXPECT_EQ(CountBegins(world, capsule, blindZone, 1), 0) << c.name;
  }
}

TEST(PhysicsWorldContacts, RemovedIdsStayDeadWhenSlotsAreReused) {
  PhysicsWorld world;
  const BodyId first = world.AddBody(Floor());
  world.RemoveBody(first);
  const BodyId second = world.AddBody(Floor());
  // The new body may take the slot of the removed one, so the ids must differ by more than the
  // slot.
  EXPECT_NE(first, second);
  EXPECT_FALSE(world.Contains(first));
  // The call on a removed id must do nothing. The second floor keeps its centre at -0.5, compared
  // exactly because nothing else moves it.
  world.SetTransform(first, Pose{{0, 100, 0}});
  EXPECT_EQ(world.GetTransform(second).position.y, -0.5f) << "a stale id must not move the new body";
}

struct Replay {
  std::string log;  // every body's pose and velocity bits and every event, step by step
  int contacts = 0;
  int overlaps = 0;
};

// Everything random-looking here comes from fixed formulas of the index and the step, so two calls
// make the same sequence of world calls. The order of bodies matters as well: index 0 is the
// floor, 1 to 8 the falling bodies, then the wall, the trigger and the walker.
Replay RunScript(int steps) {
  PhysicsWorld world;
  std::vector<BodyId> bodies{world.AddBody(Floor())};
  for (int i = 0; i < 8; ++i) {
    const auto f = static_cast<float>(i);
    BodyDesc box = DynamicBox({0.3f * f, 1.0f + 0.6f * f, 0.1f * f}, 0.25f);
    box.rotation = glm::angleAxis(0.3f * f, glm::normalize(glm::vec3(1, 2, 3)));
    box.restitution = 0.3f;
    // Indices 0, 3 and 6 become spheres, so the pile mixes contacts between spheres, boxes and the
    // floor.
    if (i % 3 == 0) {
      box.shape = Shape::Sphere(0.3f);
    }
    bodies.push_back(world.AddBody(box));
  }
  bodies.push_back(world.AddBody(StaticBox({3, 1, 0}, {0.2f, 1, 3})));
  bodies.push_back(world.AddBody(TriggerBox({-2, 1, 0}, glm::vec3(1))));
  const BodyId walker = world.AddBody(KinematicCapsule({-4, 0.91f, 0}));
  bodies.push_back(walker);
  Replay replay;
  auto append = [&replay](const void* data, size_t size) {
    replay.log.append(static_cast<const char*>(data), size);
  };
  for (int step = 0; step < steps; ++step) {
    const auto t = static_cast<float>(step);
    // Unless something blocks it, the walker's x follows about -4 + 4 sin(0.02 t), which takes it
    // through the trigger at x -3 to -1. The downward part holds it to the floor.
    world.MoveCapsule(walker, {0.08f * std::cos(t * 0.02f), -0.1f, 0.08f * std::sin(t * 0.03f)});
    if (step == 120) {
      world.SetLinearVelocity(bodies[3], {3, 5, 0});
    }
    if (step == 200) {
      // The id stays in the list after removal, so the other indices do not shift, and the log
      // goes on recording what the world answers for a dead id.
      world.RemoveBody(bodies[5]);
    }
    if (step == 260) {
      // Adding a body after a removal brings the reuse of ids and slots into the replay too.
      bodies.push_back(world.AddBody(DynamicBox({0, 3, 0}, 0.3f)));
    }
    world.Step(kStep);
    for (BodyId body : bodies) {
      const Pose pose = world.GetTransform(body);
      const glm::vec3 velocity = world.GetLinearVelocity(body);
      // Raw bytes are stored, so even a difference in the last bit of a float shows.
      append(&pose, sizeof pose);
      append(&velocity, sizeof velocity);
    }
    for (const ContactEvent& e : world.ContactBegins()) {
      // The fields are appended one at a time; copying the whole struct could bring in padding
      // bytes, whose values are not defined and could differ between equal runs.
      append(&e.bodyA, sizeof e.bodyA);
      append(&e.bodyB, sizeof e.bodyB);
      append(&e.point, sizeof e.point);
      ++(e.isTriggerPair ? replay.overlaps : replay.contacts);
    }
  }
  return replay;
}

TEST(PhysicsWorldReplay, SameCallsGiveIdenticalResults) {
  const Replay first = RunScript(500);
  const Replay second = RunScript(500);
  // Two worlds in which nothing happens would also match, so these two checks first make sure that
  // contacts and overlaps took place.
  EXPECT_GT(first.contacts, 5) << "the script should produce contacts";
  EXPECT_GT(first.overlaps, 0) << "the walker should cross the trigger";
  // The logs are compared inside EXPECT_TRUE so that a mismatch does not print two long binary
  // strings.
  EXPECT_TRUE(first.log == second.log) << "two worlds fed the same calls diverged";
}

}  // namespace
}  // namespace physics
