// The level scripts on small scenes: the out-of-bounds warning and its waits, the end zone, the spawn
// placement, the mission-4 arrow, the billboard, the moon, the material revert, the weapon icon and the climb
// trigger; the boundary and the end zone also through the player walking into them.
#include "mission/area_out_of_bound.h"
#include "mission/camera_billboard.h"
#include "mission/edge_climb_trigger_activate.h"
#include "mission/material_slots.h"
#include "mission/moon_control.h"
#include "mission/player_positions.h"
#include "mission/revert_original_materials.h"
#include "mission/select_path.h"
#include "mission/sprite_changer.h"
#include "mission/waypointarrow.h"
#include "platform/engine/image.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/box_collider.h"
#include "tests/mission/mission_fixture.h"

namespace missiontest {
namespace {

using mission::Material;
using mission::MaterialList;

// A renderer with material slots, as RevertOriginalMaterials sees one.
class SlotRenderer : public engine::Component, public mission::RendererMaterials {
 public:
  // Public, so a test can fill the slots before the first frame and read back what the revert
  // wrote, without going through the interface.
  MaterialList slots;
  MaterialList sharedMaterials() const override { return slots; }
  void set_sharedMaterials(MaterialList materials) override { slots = std::move(materials); }
};

// Answers the material lookup with whatever list the test puts in `loaded`. The engine is handed a
// plain pointer to it, so the catalog must outlive its registration as a service.
class Catalog : public mission::MaterialCatalog {
 public:
  MaterialList loaded;
  MaterialList LoadedMaterials() const override { return loaded; }
};

// Each call makes a new object, so two materials of the same name are still different pointers.
// Tests that compare pointers therefore check which material was chosen, not merely what it is
// called.
std::shared_ptr<Material> Named(const std::string& name) {
  return std::make_shared<Material>(Material{name});
}

class LevelScriptsTest : public MissionTest {
 protected:
  // The type name has to be in the registry before a scene that mentions "SlotRenderer" is loaded,
  // so it is registered while the fixture is being built.
  LevelScriptsTest() { engine.registry().Register<SlotRenderer>("SlotRenderer"); }
  // Calls the collision handler directly with an object of the given name, so a name can be tried
  // without physics or movement. Only `gameObject` is filled in on the collision. The object is
  // destroyed afterwards, so bumpers do not pile up in the scene.
  void Bump(const std::string& boundary, const std::string& name) {
    engine::GameObject& other = engine.CreateGameObject(name);
    engine::Collision collision;
    collision.gameObject = &other;
    ComponentAt<AreaOutOfBound>(boundary)->OnCollisionEnter(collision);
    engine.Destroy(other);
  }
  // The player walks straight ahead (+z) for `seconds`.
  void Walk(double seconds) {
    // One move of 1/60 s per frame, so 1.5 seconds becomes 90 moves and 90 frames; a fraction of a
    // frame is dropped.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Player()->Move({0, 1}, false, false, 1.0f / 60);
      Frames(1);
    }
  }
};

// A comma-separated run of objects without enclosing brackets, passed to LoadMission as extra
// scene content. The box is centred at z = 4 and 1 deep, so the face toward smaller z lies at 3.5.
// The warning starts inactive, so seeing it shown means that the script switched it on.
constexpr const char* kBoundary = R"({"name": "Boundary", "position": [0, 1.5, 4], "components": [
    {"type": "BoxCollider", "size": [10, 3, 1]}, {"type": "AreaOutOfBound", "warningImage": "Canvas/Warning"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Warning", "active": false}]})";

TEST_F(LevelScriptsTest, TheWarningShowsForThreeSecondsPerBumpOfTheExactPlayerName) {
  LoadMission(0, {}, kBoundary);
  Frames(1);
  // A longer name, a shorter one and one in the wrong case: a prefix, substring or case-blind
  // comparison would let at least one of them through.
  for (const char* other : {"FPS Player 2", "FPS Playe", "fps player", "Soldier"}) {
    Bump("Boundary", other);
    EXPECT_FALSE(Shown("Canvas/Warning")) << other;
  }
  Bump("Boundary", "FPS Player");
  EXPECT_TRUE(Shown("Canvas/Warning"));
  // The second bump comes at 2 s, while the first wait is still running. At 3.05 s the first wait
  // has ended and hides the warning, although a wait counted from the second bump would last until
  // 5 s.
  Seconds(2);
  Bump("Boundary", "FPS Player");
  Seconds(1.05);
  EXPECT_FALSE(Shown("Canvas/Warning")) << "the first wait hides it although the second bump is recent";
  // By now, at about 5.05 s, the second wait has run out too, and its end must not bring the
  // warning back.
  Seconds(2);
  EXPECT_FALSE(Shown("Canvas/Warning"));
}

TEST_F(LevelScriptsTest, WalkingIntoABoundaryShowsTheWarning) {
  LoadMission(0, {}, kBoundary);
  Frames(1);
  Walk(1.5);
  EXPECT_TRUE(Shown("Canvas/Warning")) << "the player ran into the boundary";
  EXPECT_LT(Player()->transform().position().z, 3.5f) << "and was stopped by it";
}

TEST_F(LevelScriptsTest, TheEndZoneEndsTheMissionForThePlayersColliderOnly) {
  LoadMission(4, {}, R"({"name": "EndZone", "position": [0, 1, 3], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 1]}, {"type": "SelectPath"}]},
      {"name": "Crate", "tag": "Untagged", "components": [{"type": "BoxCollider"}]})");
  Frames(1);
  // The crate's collider is handed straight to the handler, so its tag alone decides the outcome
  // and no overlap is needed.
  ComponentAt<SelectPath>("EndZone")->OnTriggerEnter(ComponentAt<physics::BoxCollider>("Crate"));
  EXPECT_FALSE(Game()->isGameEnded) << "not tagged Player";
  // The zone reaches from z = 2.5 to 3.5, in the path of a walk along +z.
  Walk(1);
  // The flag is already cleared by the time the test can look, so it cannot prove that the zone
  // was entered. The pending GameWin call below is the lasting sign.
  EXPECT_FALSE(Game()->isGameEnded) << "consumed by the controller in the frame it was set";
  EXPECT_EQ(Save()->state.gold, 0);
  EXPECT_TRUE(Game()->IsInvoking("GameWin")) << "the player's walk into the zone ended the mission";
}

TEST_F(LevelScriptsTest, TheSpawnPlacementRunsAtStartAndOnTheFirstFrameOnly) {
  MissionContent content = MissionContent::Default();
  // Appended to the existing objects of mission 1, hence the leading comma; the marker ends up
  // under Missions/Mission1.
  content.roots[1] += R"(, {"name": "Spawn", "tag": "Position/Player", "position": [5, 0, -7]})";
  LoadMission(1, content, R"({"name": "Spawner", "components": [{"type": "playerPositions"}]})");
  Frames(1);
  auto* spawner = ComponentAt<playerPositions>("Spawner");
  EXPECT_TRUE(spawner->isPlayerPositionUpdated);
  EXPECT_EQ(spawner->playerPos.get(), At("Missions/Mission1/Spawn")) << "the active mission's marker";
  EXPECT_NEAR(glm::distance(Player()->transform().position(), engine::Vec3(5, 0, -7)), 0, 1e-3f);
  // Moved away by hand: a placement that ran again in the next two frames would pull the player
  // back to (5, 0, -7).
  Player()->transform().SetPosition({1, 0, 1});
  Frames(2);
  EXPECT_NEAR(glm::distance(Player()->transform().position(), engine::Vec3(1, 0, 1)), 0, 1e-3f)
      << "never again after the first frame";
}

TEST_F(LevelScriptsTest, TheArrowLivesOnlyInMissionFourAndPointsAtItsTarget) {
  const std::string arrow = R"({"name": "Arrow", "position": [0, 2, 0],
      "components": [{"type": "waypointarrow", "target": "Target"}]}, {"name": "Target", "position": [10, 2, 10]})";
  // Mission 4 comes last on purpose: the direction check after the loop needs the scene in which
  // the arrow is still active.
  for (int level = 0; level < 5; ++level) {
    LoadMission(level, MissionContent::Default(), arrow);
    Frames(2);
    EXPECT_EQ(Shown("Arrow"), level == 4) << "mission " << level;
  }
  // Arrow and target share the height 2, so the direction from (0, 2, 0) to (10, 2, 10) is level
  // and a dot product of 1 means the arrow points exactly at it.
  const engine::Vec3 forward = At("Arrow")->transform().forward();
  EXPECT_NEAR(glm::dot(forward, glm::normalize(engine::Vec3(1, 0, 1))), 1, 1e-4f);
}

TEST_F(LevelScriptsTest, TheBillboardFacesAsTheCameraAtAFixedOffsetThatNeverAccumulates) {
  LoadMission(0, {}, R"({"name": "Sign", "position": [0, 3, 8], "components": [
      {"type": "CameraBillboard", "OffsetToCamera": 2}]})");
  Frames(1);
  // Turning the view first keeps the camera from resting at its starting rotation, where a
  // billboard that never turned might pass.
  Player()->Look(30, 0);
  Frames(5);
  const engine::Quat camera = At("FPS Player/Main Camera")->transform().rotation();
  engine::Transform& sign = At("Sign")->transform();
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
  // absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(sign.rotation(), camera)), 1, 1e-4f) << "turned as the camera";
  // Measured from the authored position, not from the last frame's. An offset added anew each
  // frame would have carried the sign about 10 units after five frames instead of 2.
  const engine::Vec3 expected = engine::Vec3(0, 3, 8) + sign.forward() * 2.0f;
  EXPECT_NEAR(glm::distance(sign.position(), expected), 0, 1e-3f) << "after five frames, one offset";
  EXPECT_EQ(ComponentAt<CameraBillboard>("Sign")->localStartPosition, engine::Vec3(0, 3, 8));
}

TEST_F(LevelScriptsTest, TheMoonGoesFarAndLarge) {
  LoadMission(0, {}, R"({"name": "Sky", "children": [{"name": "Moon", "position": [30, 200, 5],
      "components": [{"type": "MoonControl"}]}]})");
  Frames(1);
  const engine::Transform& moon = At("Sky/Moon")->transform();
  // Only z is replaced, 5 becoming 1000; x and y keep their authored values.
  EXPECT_EQ(moon.localPosition, engine::Vec3(30, 200, 1000));
  EXPECT_EQ(moon.localScale, engine::Vec3(15));
}

// One row of the revert table. `expectedIndex` picks the exact object expected from `loaded`; it
// is ignored when `expected` is empty.
struct RevertCase {
  const char* what;
  std::vector<std::string> loaded;
  std::string slot;
  std::string expected;  // the name of the loaded material chosen, "" none
  size_t expectedIndex;
};

TEST_F(LevelScriptsTest, ACopiedMaterialGoesBackToTheLastMatchingLoadedOne) {
  for (const RevertCase& c : {
           RevertCase{"one copy", {"Wood", "Stone"}, "Wood (Instance)", "Wood", 0},
           RevertCase{"a copy of a copy", {"Wood"}, "Wood (Instance) (Instance)", "Wood", 0},
           RevertCase{"the slot's own material listed later wins",
                      {"Wood", "Wood (Instance)"},
                      "Wood (Instance)",
                      "Wood (Instance)",
                      1},
           RevertCase{
               "the source listed later wins", {"Wood (Instance)", "Wood"}, "Wood (Instance)", "Wood", 1},
           RevertCase{"no match leaves the slot empty", {"Stone"}, "Wood (Instance)", "", 0},
       }) {
    MaterialList loaded;
    for (const auto& name : c.loaded) loaded.push_back(Named(name));
    // The null second slot goes along in every case, to show that an empty slot neither takes a
    // material nor shortens the list.
    const MaterialList reverted = RevertOriginalMaterials::RevertedSlots(loaded, {Named(c.slot), nullptr});
    ASSERT_EQ(reverted.size(), 2u);
    EXPECT_EQ(reverted[1], nullptr) << c.what << ": an empty slot stays empty";
    if (c.expected.empty()) {
      EXPECT_EQ(reverted[0], nullptr) << c.what;
    } else {
      EXPECT_EQ(reverted[0], loaded[c.expectedIndex]) << c.what;
    }
  }
}

TEST_F(LevelScriptsTest, TheRevertReachesTheActiveRenderersBelowItAtStart) {
  Catalog catalog;
  catalog.loaded = {Named("Metal")};
  // Registered before the scene loads, so the catalog is in place when the revert runs at start.
  engine.SetService<mission::MaterialCatalog>(&catalog);
  LoadMission(
      0, {},
      R"({"name": "Prop", "components": [{"type": "RevertOriginalMaterials"}, {"type": "SlotRenderer"}],
      "children": [{"name": "Lid", "components": [{"type": "SlotRenderer"}]},
                   {"name": "Hidden", "active": false, "components": [{"type": "SlotRenderer"}]}]})");
  // The slots must hold their copies before the first frame, because that is when the revert reads
  // them.
  for (const char* path : {"Prop", "Prop/Lid", "Prop/Hidden"})
    ComponentAt<SlotRenderer>(path)->slots = {Named("Metal (Instance)")};
  Frames(1);
  EXPECT_EQ(ComponentAt<RevertOriginalMaterials>("Prop")->All_Objects.size(), 2u);
  EXPECT_EQ(ComponentAt<SlotRenderer>("Prop")->slots[0], catalog.loaded[0]);
  EXPECT_EQ(ComponentAt<SlotRenderer>("Prop/Lid")->slots[0], catalog.loaded[0]);
  EXPECT_EQ(ComponentAt<SlotRenderer>("Prop/Hidden")->slots[0]->name, "Metal (Instance)")
      << "inactive at creation";
  // The catalog is local to this test while the engine belongs to the fixture and lives longer, so
  // the pointer is withdrawn before it dangles.
  engine.SetService<mission::MaterialCatalog>(nullptr);
}

TEST_F(LevelScriptsTest, TheWeaponIconHidesForAnEmptyEntryAndComesBackForAnIcon) {
  LoadMission(0, {}, R"({"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "SpriteChanger", "playerArsenal": "FPS Player/Main Camera/Weapons"}]})");
  auto* changer = ComponentAt<SpriteChanger>("Icon");
  auto pistol = engine::Sprite::Create(nullptr, {}, {0.5f, 0.5f});
  auto rifle = engine::Sprite::Create(nullptr, {}, {0.5f, 0.5f});
  // Indexed by weapon number: entry 2 has the pistol's icon and entry 3 is empty, which gives the
  // test one weapon of each kind to switch between.
  changer->weaponImages = {nullptr, nullptr, pistol, nullptr, nullptr, rifle, nullptr};
  Frames(1);
  auto* image = ComponentAt<engine::Image>("Icon");
  Arsenal()->GiveWeapon(2);
  Arsenal()->GiveWeapon(3);
  Arsenal()->SelectWeapon(2);
  Frames(1);
  EXPECT_EQ(image->sprite, pistol);
  EXPECT_EQ(image->color.a, 1);
  Arsenal()->SelectWeapon(3);
  Frames(1);
  EXPECT_EQ(changer->weaponIndex, 3);
  EXPECT_EQ(image->color.a, 0) << "no icon: fully transparent";
  EXPECT_EQ(image->sprite, pistol) << "the sprite is kept";
  // The sprite never left the image, so this return to weapon 2 shows that the alpha is restored
  // even when the icon itself has not changed.
  Arsenal()->SelectWeapon(2);
  Frames(1);
  EXPECT_EQ(image->color.a, 1);
}

TEST_F(LevelScriptsTest, AnythingEnteringTheLedgeTriggerSwitchesTheClimbVolumeOn) {
  LoadMission(0, {}, R"({"name": "Ledge", "components": [{"type": "BoxCollider", "isTrigger": true},
      {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "Climb"}]},
      {"name": "Climb", "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}]},
      {"name": "Crate", "components": [{"type": "BoxCollider"}]})");
  Frames(1);
  // Checked first, because a volume that was already on would make the expectations below pass
  // without the trigger doing anything.
  ASSERT_FALSE(ComponentAt<physics::BoxCollider>("Climb")->enabled());
  ComponentAt<EdgeClimbTriggerActivate>("Ledge")->OnTriggerEnter(ComponentAt<physics::BoxCollider>("Crate"));
  EXPECT_TRUE(ComponentAt<physics::BoxCollider>("Climb")->enabled());
  // A second entry tells switching on from toggling: a toggle would turn the volume off again
  // here.
  ComponentAt<EdgeClimbTriggerActivate>("Ledge")->OnTriggerEnter(ComponentAt<physics::BoxCollider>("Crate"));
  EXPECT_TRUE(ComponentAt<physics::BoxCollider>("Climb")->enabled()) << "never switched off";
}

}  // namespace
}  // namespace missiontest
