// The engine-side physics layer: colliders and rigid bodies on scene objects, ray casts answered in objects,
// contact begins delivered once to the components of both objects, ignored pairs, objects that leave the
// world when inactive, dynamic objects moved by the world, and identical replays.
#include "platform/physics/physics_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_component_types.h"
#include "platform/physics/rigidbody.h"
#include "tests/engine/engine_fixture.h"

namespace physics {
namespace {

// Writes each contact step it receives to the journal: "Object.OnCollisionEnter Other".
class ContactProbe : public engine::Component {
 public:
  // The journal line gains " without collider" when c.collider is null. CountOf matches whole
  // lines, so a contact that arrives without its collider fails the counts below instead of
  // passing unseen.
  void OnCollisionEnter(const engine::Collision& c) override {
    Note("OnCollisionEnter " + c.gameObject->name() + (c.collider != nullptr ? "" : " without collider"));
  }
  // A null component is logged as "?" rather than dereferenced, so the line still lands in the
  // journal but matches no expected name.
  void OnTriggerEnter(engine::Component* other) override {
    Note("OnTriggerEnter " + (other != nullptr ? other->gameObject().name() : std::string("?")));
  }
  void Note(const std::string& what) const { engine::Log::Info("@" + gameObject().name() + "." + what); }
};

class PhysicsSystemTest : public enginetest::EngineTest {
 protected:
  // Scene text names components by type, so these registrations have to be in place before a test
  // calls LoadText with "BoxCollider" or "ContactProbe".
  PhysicsSystemTest() {
    RegisterPhysicsTypes(engine.registry());
    engine.registry().Register<ContactProbe>("ContactProbe");
  }

  // The first TakeJournal throws away lines left by loading or by earlier frames, so the result
  // holds only what these frames wrote. At 1/60 s a frame, 120 frames are two seconds.
  std::vector<std::string> ContactsDuring(int frames) {
    enginetest::TakeJournal();
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    return enginetest::TakeJournal();
  }

  // Compares whole lines, so any extra text in a journal line makes it count as a different one.
  static int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  // Declared after the engine: destroyed first.
  std::unique_ptr<PhysicsSystem> physics = std::make_unique<PhysicsSystem>(engine);
};

// A floor, a wall (layer 2) at z 5, a static trigger at z 2 and a box at z 10.
constexpr const char* kRange = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": [0, 1, 5], "components": [{"type": "BoxCollider", "size": [4, 2, 1], "layer": 2}]},
  {"name": "Zone", "position": [0, 1, 2], "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Far", "position": [0, 1, 10], "children": [
    {"name": "Part", "components": [{"type": "BoxCollider"}]}]}
]})";

TEST_F(PhysicsSystemTest, RaycastAnswersWithObjectColliderPointAndDistance) {
  // No frame runs between loading and the rays, so the colliders must already stand in the world
  // at their scene positions. Loading also comes before the case table because At("Far") looks up
  // a live object.
  LoadText("Range", kRange);
  struct Case {
    const char* name;
    RayQuery query;
    const char* expected;  // object path, or null for no hit
    float distance;
  };
  // The ray runs along z at height 1, above the floor's top at 0. The wall is 1 deep around z 5,
  // so its near face is at 4.5; Zone and Part give no size, and their hits at 1.5 and 9.5 fit
  // boxes 1 wide around z 2 and z 10.
  const Case cases[] = {
      {"nearest solid; the trigger is skipped", {}, "Wall", 4.5f},
      {"triggers when asked", {.includeTriggers = true}, "Zone", 1.5f},
      {"layer masked out", {.mask = ~LayerBit(2)}, "Far/Part", 9.5f},
      {"the shooter's tree passed through", {.mask = ~LayerBit(2), .ignoreRoot = At("Far")}, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = physics->Raycast({0, 1, 0}, {0, 0, 1}, 50, c.query);
    ASSERT_EQ(hit.has_value(), c.expected != nullptr) << c.name;
    // The assertion above has already matched hit against expected, so past this line both
    // c.expected and hit can be used.
    if (!hit) continue;
    EXPECT_EQ(hit->gameObject, At(c.expected)) << c.name;
    EXPECT_EQ(hit->collider, hit->gameObject->GetComponent<Collider>()) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    // The ray starts at z 0 and runs along +z, so the z of the hit point equals the distance.
    EXPECT_NEAR(hit->point.z, c.distance, 1e-4f) << c.name;
  }
  // The list is ordered by distance: Zone at 1.5, Wall at 4.5, Part at 9.5. Index 2 is therefore
  // the farthest hit.
  auto all = physics->RaycastAll({0, 1, 0}, {0, 0, 1}, 50, {.includeTriggers = true});
  ASSERT_EQ(all.size(), 3u) << "zone, wall and far box along the ray";
  EXPECT_EQ(all[2].gameObject, At("Far/Part"));
}

TEST_F(PhysicsSystemTest, InactiveObjectsAndDisabledCollidersLeaveTheWorld) {
  LoadText("Range", kRange);
  At("Wall")->SetActive(false);
  // No frame runs after SetActive, so the change must already count for the next query.
  auto hit = physics->Raycast({0, 1, 0}, {0, 0, 1}, 50);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->gameObject, At("Far/Part")) << "an inactive wall must not stop the ray";
  At("Wall")->SetActive(true);
  ComponentAt<BoxCollider>("Far/Part")->set_enabled(false);
  // The wall is active again and would hide the far box, so its layer is masked out. That leaves
  // Part as the one thing this ray could hit, and it is disabled.
  hit = physics->Raycast({0, 1, 0}, {0, 0, 1}, 50, {.mask = ~LayerBit(2)});
  EXPECT_FALSE(hit.has_value()) << "a disabled collider must not be hit";
  EXPECT_EQ(physics->Raycast({0, 1, 0}, {0, 0, 1}, 50)->gameObject, At("Wall")) << "reactivated wall";
}

// A kinematic mover at z 0 that walks through the trigger (z 2) into the wall (z 5).
constexpr const char* kWalk = R"({"objects": [
  {"name": "Wall", "position": [0, 1, 5], "components": [{"type": "BoxCollider", "size": [4, 2, 1]},
                                                         {"type": "ContactProbe"}]},
  {"name": "Zone", "position": [0, 1, 2], "components": [{"type": "BoxCollider", "isTrigger": true},
                                                         {"type": "ContactProbe"}]},
  {"name": "Mover", "position": [0, 1, 0], "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true},
    {"type": "ContactProbe"}]}
]})";

TEST_F(PhysicsSystemTest, EachBeginReachesBothObjectsOnce) {
  LoadText("Walk", kWalk);
  // The test writes the mover's transform directly, and the following frame has to carry that
  // position to the kinematic body.
  engine::Transform& mover = At("Mover")->transform();
  std::vector<std::string> lines;
  for (int i = 0; i < 120; ++i) {
    // The cap is the wall's near face less the capsule's radius: 4.5 - 0.4 = 4.1. At 0.05 a frame
    // the mover gets there after about 82 frames and spends the rest of the 120 touching the wall,
    // where a repeated begin would show up.
    mover.localPosition.z = std::min(4.1f, mover.localPosition.z + 0.05f);
    auto frame = ContactsDuring(1);
    lines.insert(lines.end(), frame.begin(), frame.end());
  }
  EXPECT_EQ(CountOf(lines, "Zone.OnTriggerEnter Mover"), 1) << enginetest::Joined(lines);
  EXPECT_EQ(CountOf(lines, "Mover.OnTriggerEnter Zone"), 1) << enginetest::Joined(lines);
  EXPECT_EQ(CountOf(lines, "Wall.OnCollisionEnter Mover"), 1) << enginetest::Joined(lines);
  EXPECT_EQ(CountOf(lines, "Mover.OnCollisionEnter Wall"), 1) << enginetest::Joined(lines);
  // Two pairs, mover with zone and mover with wall, each told to both objects, make four lines.
  // The scene has no floor that could add more.
  EXPECT_EQ(lines.size(), 4u) << "nothing else, and no repeats while resting against the wall:"
                              << enginetest::Joined(lines);

  // Away and back: a second begin.
  mover.localPosition.z = 0;
  // These frames run with the mover at z 0, far from the wall, so the old contact can end. Their
  // journal is dropped; without them the mover would seem never to have left.
  ContactsDuring(3);
  mover.localPosition.z = 4.1f;
  lines = ContactsDuring(3);
  EXPECT_EQ(CountOf(lines, "Wall.OnCollisionEnter Mover"), 1) << enginetest::Joined(lines);
}

TEST_F(PhysicsSystemTest, IgnoredPairNeitherReportsNorBlocksAndStaysIgnoredAcrossReactivation) {
  LoadText("Walk", kWalk);
  auto* mover = ComponentAt<CapsuleCollider>("Mover");
  auto* wall = ComponentAt<BoxCollider>("Wall");
  // The ignore is set before the wall is switched off and on, so it has to outlast the wall's
  // absence from the world.
  physics->IgnoreCollision(*mover, *wall);
  At("Wall")->SetActive(false);
  At("Wall")->SetActive(true);
  EXPECT_TRUE(physics->IsCollisionIgnored(*mover, *wall));
  // Walks through the wall's place: blocked by nothing, reported by nothing.
  CapsuleMove move = physics->MoveCapsule(*mover, {0, 0, 5});
  // The sweep goes from z 0 to z 5, the middle of the wall, which spans 4.5 to 5.5. The trigger at
  // z 2 lies on the way too and must not stop it.
  EXPECT_FALSE(move.blocked) << "an ignored wall must not stop the capsule";
  EXPECT_NEAR(At("Mover")->transform().position().z, 5.0f, 1e-4f) << "the object moves with its capsule";
  // The capsule stands inside the wall during these frames, so a pair that still counted would
  // report a begin here.
  auto lines = ContactsDuring(5);
  EXPECT_EQ(CountOf(lines, "Wall.OnCollisionEnter Mover"), 0) << enginetest::Joined(lines);

  physics->IgnoreCollision(*mover, *wall, false);
  At("Mover")->transform().localPosition.z = 0;
  // The frame follows the transform write so that the next sweep starts from z 0 and not from
  // inside the wall.
  ContactsDuring(1);
  move = physics->MoveCapsule(*mover, {0, 0, 5});
  EXPECT_TRUE(move.blocked) << "no longer ignored: the wall stops the capsule";
  // The capsule's centre can get to 4.5 - 0.4 = 4.1 at most, and 0.02 is allowed on top.
  EXPECT_LT(At("Mover")->transform().position().z, 4.5f - 0.4f + 0.02f) << "stopped at the wall's face";
}

// A box that falls onto the floor, and one that hangs kinematic until switched.
constexpr const char* kDrop = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]},
                                                             {"type": "ContactProbe"}]},
  {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider"},
                                                          {"type": "Rigidbody", "mass": 2},
                                                          {"type": "ContactProbe"}]},
  {"name": "Arrow", "position": [3, 3, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
                                                          {"type": "BoxCollider", "size": [0.1, 0.1, 0.8]}]}
]})";

TEST_F(PhysicsSystemTest, DynamicObjectsFallWhereTheWorldPutsThem) {
  LoadText("Drop", kDrop);
  // Two seconds are enough for the crate to drop from 3 and come to rest with its centre half a
  // box, 0.5, above the floor's top at y 0.
  auto lines = ContactsDuring(120);
  EXPECT_NEAR(At("Crate")->transform().position().y, 0.5f, 0.05f) << "the crate rests on the floor";
  EXPECT_EQ(CountOf(lines, "Crate.OnCollisionEnter Floor"), 1) << enginetest::Joined(lines);
  EXPECT_EQ(CountOf(lines, "Floor.OnCollisionEnter Crate"), 1) << enginetest::Joined(lines);
  EXPECT_FLOAT_EQ(At("Arrow")->transform().position().y, 3.0f) << "a kinematic body hangs where it is put";

  // Arrow lists its Rigidbody before its collider and Crate the other way round, so both orders of
  // components have to give a working body.
  ComponentAt<Rigidbody>("Arrow")->set_isKinematic(false);
  ContactsDuring(120);
  // Lying flat, the 0.1 high box has its centre at 0.05. Standing on its end it would be at 0.4
  // and fail.
  EXPECT_NEAR(At("Arrow")->transform().position().y, 0.05f, 0.05f) << "made dynamic, it drops to the floor";
}

TEST_F(PhysicsSystemTest, VelocityOfADynamicBodyCarriesItsObject) {
  LoadText("Drop", kDrop);
  auto* crate = ComponentAt<Rigidbody>("Crate");
  crate->set_velocity({4, 0, 0});
  EXPECT_NEAR(crate->velocity().x, 4.0f, 1e-4f);
  // Fifteen frames are 0.25 s, so at 4 units a second the crate covers about 1 unit. It starts 2.5
  // above the floor and is still in the air; the bound of 0.5 leaves room for damping.
  ContactsDuring(15);
  EXPECT_GT(At("Crate")->transform().position().x, 0.5f) << "thrown sideways, it travels";
  EXPECT_EQ(ComponentAt<Rigidbody>("Arrow")->velocity(), engine::Vec3(0)) << "kinematic bodies report zero";
}

// Same scene, same calls: bit-for-bit the same positions.
TEST(PhysicsSystemReplay, SameInputsGiveIdenticalPositions) {
  // Each run builds its own assets, engine and physics system, so nothing can carry over from the
  // first to the second. The physics system is declared after the engine and so is destroyed
  // before it.
  auto run = [] {
    enginetest::ScratchAssets assets;
    engine::Engine engine(enginetest::OptionsFor(assets));
    RegisterPhysicsTypes(engine.registry());
    PhysicsSystem physics(engine);
    // The text stops inside the objects array. The loop appends each crate with a leading comma,
    // and "]}" closes the array afterwards.
    std::string scene = R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "Mover", "position": [0, 1, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true}]})";
    // The crates are turned and set 0.3 apart sideways and 1 apart in height, so they strike each
    // other as they fall and any difference in solving order would spread to their positions.
    for (int i = 0; i < 6; ++i) {
      scene +=
          R"(, {"name": "Crate", "position": [)" + std::to_string(0.3 * i) + ", " + std::to_string(1 + i) +
          R"(, 2], "rotation": [10, 20, 30], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]})";
    }
    scene += "]}";
    engine.scenes().AddSceneText("Replay", scene);
    EXPECT_TRUE(engine.scenes().LoadNow("Replay"));
    auto* mover = engine.Find("Mover")->GetComponent<CapsuleCollider>();
    std::vector<float> out;
    for (int frame = 0; frame < 180; ++frame) {
      // Moved before each frame, the capsule heads for about 5.4 along z in 180 frames, past the
      // crates at z 2, while the downward part holds it to the floor.
      physics.MoveCapsule(*mover, {0.01f, -0.05f, 0.03f});
      engine.Frame(1.0 / 60);
    }
    for (auto* object : engine.FindObjectsOfType<Rigidbody>()) {
      engine::Vec3 p = object->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  std::vector<float> first = run();
  std::vector<float> second = run();
  // Seven objects have a Rigidbody, the mover and six crates, with three coordinates each: 21
  // floats. The loop then compares them exactly, with no tolerance.
  ASSERT_EQ(first.size(), 21u);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "coordinate " << i;
}

}  // namespace
}  // namespace physics
