// The player: walking, running into walls, jumping, crouching under a low ceiling, looking at the configured
// sensitivity, damage and death below 1 hit point, and the use action's "PickUpItem" to "Usable" objects.
#include "platform/kit/shooter_player.h"

#include "platform/kit/camera_control.h"
#include "platform/physics/capsule_collider.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Stands for the game's document: counts the "PickUpItem" messages it receives.
class UseProbe : public engine::Component {
 public:
  int uses = 0;
  void PickUpItem() { ++uses; }
};

// The arsenal's own input is off, so the keys and axes injected for the player cannot fire or
// switch weapons.
const std::string kInputPlayer = R"({"prefab": "prefabs/fps_player.json", "position": [0, 0, 0],
  "overrides": [{"object": "Main Camera/Weapons", "type": "ShooterArsenal", "readInput": false}]})";

class ShooterPlayerTest : public KitTest {
 protected:
  // Scene text names component types by string, so the probe must be registered before a scene
  // that uses it is loaded. The operation ties the message name to the method; without it,
  // "PickUpItem" would have nothing to call.
  ShooterPlayerTest() {
    engine.registry().Register<UseProbe>("UseProbe").Operation("PickUpItem", &UseProbe::PickUpItem);
  }

  // Injects the axis again before each frame and steps the engine itself, so 30 frames are half a
  // second of steady input.
  void Hold(const char* axis, float value, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.input().InjectAxis(axis, value);
      engine.Frame(1.0 / 60);
    }
  }
  engine::Vec3 Position() const { return At("FPS Player")->transform().position(); }
};

TEST_F(ShooterPlayerTest, WalksAtItsSpeedAndStopsAtAWall) {
  Load(Arena(
      R"({"name": "Wall", "position": [0, 1, 6], "components": [{"type": "BoxCollider", "size": [6, 2, 1]}]})",
      kInputPlayer));
  // A few frames let the player settle on the floor before its height is measured and it starts to
  // walk.
  Frames(5);
  EXPECT_NEAR(Position().y, 0, 0.02f) << "standing on the floor";
  Hold("Vertical", 1, 30);
  EXPECT_NEAR(Position().z, 0.5f * Player()->walkSpeed, 0.1f) << "half a second of walking";
  Hold("Vertical", 1, 120);
  // The wall's centre is at 6 and it is 1 deep, so its face is at 5.5; less the capsule's radius
  // of 0.4, the player's centre stops at 5.1.
  EXPECT_NEAR(Position().z, 5.5f - 0.4f, 0.05f) << "stopped by the wall's face, one radius away";
  EXPECT_NEAR(Position().y, 0, 0.02f);
}

TEST_F(ShooterPlayerTest, JumpsAndLandsAgain) {
  Load(Arena("", kInputPlayer));
  Frames(5);
  ASSERT_TRUE(Player()->isGrounded());
  engine.input().InjectKeyDown(engine::KeyCode::Space);
  Frames(10);
  EXPECT_GT(Position().y, 0.4f) << "in the air a sixth of a second after the jump";
  EXPECT_FALSE(Player()->isGrounded());
  // 70 frames after the key press, about 1.17 s, the whole jump must be over.
  Frames(60);
  EXPECT_NEAR(Position().y, 0, 0.02f) << "back on the floor";
  EXPECT_TRUE(Player()->isGrounded());
}

TEST_F(ShooterPlayerTest, CrouchesAndCannotStandUpUnderALowCeiling) {
  Load(Arena(
      R"({"name": "Ceiling", "position": [0, 1.65, 3], "components": [{"type": "BoxCollider", "size": [4, 0.3, 2]}]})",
      kInputPlayer));
  Frames(3);
  kit::ShooterPlayer* player = Player();
  // The ceiling is 0.3 thick around 1.65, so its underside is at 1.5, and it spans z from 2 to 4.
  // The crouched capsule has to fit below that and the standing one must not.
  player->SetCrouch(true);
  EXPECT_FLOAT_EQ(player->capsule()->height, player->crouchHeight);
  // The camera moves down with the capsule, keeping the same distance below its top.
  EXPECT_NEAR(At("FPS Player/Main Camera")->transform().localPosition.y,
              player->crouchHeight - player->eyeBelowTop, 1e-5f);
  Hold("Vertical", 1, 90);  // crouching speed 2: 3 units, under the ceiling
  ASSERT_GT(Position().z, 2.5f) << "crouched, it passes under the ceiling";
  player->SetCrouch(false);
  EXPECT_TRUE(player->isCrouching()) << "no room to stand up";
  // Another 3 units bring the player to about z 6, well clear of the ceiling's end at 4. The
  // refused request to stand is then made again.
  Hold("Vertical", 1, 90);
  player->SetCrouch(false);
  EXPECT_FALSE(player->isCrouching()) << "out from under it, it stands";
  EXPECT_FLOAT_EQ(player->capsule()->height, player->standHeight);
}

TEST_F(ShooterPlayerTest, LooksBySensitivityAndPitchStopsShortOfStraightUp) {
  Load(Arena("", kInputPlayer));
  Player()->sensitivity = 3;
  // Degrees are axis times sensitivity: 10 * 3 = 30 in a single frame. At that yaw forward.x is
  // sin 30, or 0.5.
  Hold("Mouse X", 10, 1);
  EXPECT_NEAR(Player()->yaw(), 30, 1e-4f);
  const engine::Vec3 forward = At("FPS Player")->transform().forward();
  EXPECT_NEAR(forward.x, std::sin(glm::radians(30.0f)), 1e-4f) << "turning right";
  // 100 * 3 would be 300 degrees, so the limit decides. Looking up is negative pitch, and at -85
  // the camera's forward.y is sin 85, about 0.996.
  Hold("Mouse Y", 100, 1);
  EXPECT_FLOAT_EQ(Player()->pitch(), -85) << "up, as far as it goes";
  EXPECT_GT(At("FPS Player/Main Camera")->transform().forward().y, 0.99f);
}

TEST_F(ShooterPlayerTest, DiesBelowOneHitPointAndLivesAgainWhenHealthIsWritten) {
  Load(Arena("", kInputPlayer));
  Frames(2);
  kit::ShooterPlayer* player = Player();
  // 100 - 99 leaves exactly 1, which still counts as alive; the next hit leaves 0.5.
  player->ApplyDamage(99, nullptr);
  EXPECT_FALSE(player->isDead()) << "1 hit point left";
  player->ApplyDamage(0.5f, nullptr);
  EXPECT_TRUE(player->isDead()) << "0.5 is below 1";
  player->ApplyDamage(5, nullptr);
  EXPECT_FLOAT_EQ(player->hitPoints, 0.5f) << "a dead player takes no more damage";
  Hold("Vertical", 1, 30);
  EXPECT_NEAR(Position().z, 0, 1e-5f) << "the dead do not walk";
  // Only the field is written and no revive method is called, so being dead has to follow from the
  // current hit points.
  player->hitPoints = player->maximumHitPoints;  // the game's refill
  Hold("Vertical", 1, 30);
  EXPECT_GT(Position().z, 1) << "a written health is the player's health";
}

TEST_F(ShooterPlayerTest, UseSendsPickUpItemToTheUsableObjectUnderTheCrosshair) {
  // The eyes are at 1.62 and look along z. The document covers heights 1.35 to 1.85 and lies in
  // the way; the far object begins at x 2.75 and is missed. The sensor in front is an untagged
  // trigger and must not stop the use ray, although pickups are reached through triggers that are
  // tagged Usable.
  Load(Arena(R"(
    {"name": "Sensor", "position": [0, 1.6, 1], "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Document", "tag": "Usable", "position": [0, 1.6, 2],
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.1]}, {"type": "UseProbe"}]},
    {"name": "Far", "tag": "Usable", "position": [3, 1.6, 2],
     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.1]}, {"type": "UseProbe"}]})",
             kInputPlayer));
  Frames(1);
  engine.input().InjectKeyDown(engine::KeyCode::E);
  Frames(1);
  EXPECT_EQ(ComponentAt<UseProbe>("Document")->uses, 1) << "through the sensor trigger, to the document";
  EXPECT_EQ(ComponentAt<UseProbe>("Far")->uses, 0) << "not under the crosshair";
  At("Document")->set_tag("Untagged");
  EXPECT_FALSE(Player()->Use()) << "an object not tagged Usable receives nothing";
  // The tag is put back first, so that only the distance can explain the refusal below.
  At("Document")->set_tag("Usable");
  // The document has no parent, so its local z is its world z. Its face is 0.05 nearer than its
  // centre, which still leaves it 0.45 beyond the range.
  At("Document")->transform().localPosition.z = Player()->useRange + 0.5f;
  Frames(1);
  EXPECT_FALSE(Player()->Use()) << "beyond the use range";
}

TEST_F(ShooterPlayerTest, AFrozenWorldTakesNoLookStepOrShot) {
  hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { arsenal.GiveWeapon(2); };
  // Uses the prefab without the input override, since the click has to be able to reach the
  // arsenal.
  Load(Arena("", R"({"prefab": "prefabs/fps_player.json"})"));
  Frames(1);
  const int ammo = Arsenal()->CurrentWeapon()->ammo;
  // Frames still run at a time scale of 0, so the player and the arsenal are stepped and must hold
  // back by themselves.
  engine.time().set_timeScale(0);
  engine.input().InjectKeyDown(engine::KeyCode::Mouse0);
  engine.input().InjectAxis("Mouse X", 20);
  Frames(1);
  EXPECT_EQ(Player()->yaw(), 0) << "no look behind a pause menu";
  EXPECT_EQ(Arsenal()->CurrentWeapon()->ammo, ammo) << "a click on a menu is not a shot";
  engine.time().set_timeScale(1);
  engine.input().InjectKeyDown(engine::KeyCode::Mouse0);
  engine.input().InjectAxis("Mouse X", 20);
  Frames(1);
  // Exactly one injection's worth of turning, and below it one shot: input given during the freeze
  // is dropped, not saved up for later.
  EXPECT_NEAR(Player()->yaw(), 20 * Player()->sensitivity, 1e-4f);
  EXPECT_EQ(Arsenal()->CurrentWeapon()->ammo, ammo - 1);
}

TEST_F(ShooterPlayerTest, MainCameraNamesThePlayer) {
  Load(Arena("", kInputPlayer));
  // No frame is run after loading, so the camera must already know its player once the scene is
  // loaded.
  kit::CameraControl* camera = kit::CameraControl::Main(engine);
  ASSERT_NE(camera, nullptr) << "the prefab's camera is tagged MainCamera";
  EXPECT_EQ(camera->playerObj.get(), At("FPS Player"));
}

}  // namespace
}  // namespace kittest
