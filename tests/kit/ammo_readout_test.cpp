// The ammunition readout: its text through the game's hook or the kit's default, rebuilt only when the
// magazine, the reserve or the screen width changed.
#include "platform/kit/ammo_readout.h"

#include "platform/backend/null_backend.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// Its width can be changed between frames through a plain field. The first 1280 gives the width
// test a baseline it can double exactly.
class ResizableBackend : public backend::NullBackend {
 public:
  int Width() const override { return width; }
  int width = 1280;
};

// The text and the readout sit on one object, and the arsenal is found by its scene path, so this
// HUD needs the player that Arena adds.
const std::string kHud = R"({"name": "Ammo", "components": [
  {"type": "Text"}, {"type": "AmmoReadout", "arsenal": "FPS Player/Main Camera/Weapons"}]})";

class AmmoReadoutTest : public KitTest {
 protected:
  void SetUp() override {
    // The hook is set before the scene loads, so that it is already there when the arsenal starts
    // and calls it.
    hooks.onArsenalStart = [](kit::ShooterArsenal& arsenal) { arsenal.GiveWeapon(2); };
    Load(Arena(kHud));
  }
  // Returns the live text, so a call after Frames sees what the readout last wrote. It
  // dereferences the component unchecked: the scene must hold "Ammo".
  const std::string& Label() const { return ComponentAt<engine::Text>("Ammo")->text; }
};

TEST_F(AmmoReadoutTest, ShowsMagazineAndReserveThroughTheHook) {
  // RecordingHooks then puts its prefix before the default text, so 12 and 60 should read as the
  // prefix followed by "12 / 60".
  hooks.customLabel = true;
  Frames(1);
  kit::ShooterWeapon* pistol = Arsenal()->CurrentWeapon();
  pistol->ammo = 12;
  pistol->reserve = 60;
  Frames(1);
  EXPECT_EQ(Label(), "子弹 : 12 / 60");
  Arsenal()->GiveWeapon(4);
  Arsenal()->SelectWeapon(4);
  Frames(1);
  EXPECT_EQ(Label(), "子弹 : " + std::to_string(Arsenal()->CurrentWeapon()->ammo))
      << "no magazine: one count";
}

TEST_F(AmmoReadoutTest, DefaultLabelWithoutHooks) {
  // Without hooks the grant from SetUp cannot be counted on, so this test gives and selects weapon
  // 2 itself.
  engine.SetService<kit::KitHooks>(nullptr);
  Frames(1);
  Arsenal()->GiveWeapon(2);
  Arsenal()->SelectWeapon(2);
  Frames(1);
  kit::ShooterWeapon* pistol = Arsenal()->CurrentWeapon();
  EXPECT_EQ(Label(), std::to_string(pistol->ammo) + " / " + std::to_string(pistol->reserve));
}

TEST_F(AmmoReadoutTest, RebuildsOnlyWhenANumberChanges) {
  Frames(1);
  auto* readout = ComponentAt<kit::AmmoReadout>("Ammo");
  // Later counts are compared with this one, so rebuilds during start-up do not matter to them.
  const int first = readout->rebuilds();
  Frames(30);
  EXPECT_EQ(readout->rebuilds(), first) << "nothing changed in 30 frames";
  EXPECT_EQ(hooks.labels.size(), 1u) << "the hook is asked once per rebuild";
  Arsenal()->Fire();
  Frames(5);
  EXPECT_EQ(readout->rebuilds(), first + 1) << "one shot, one rebuild";
  Arsenal()->CurrentWeapon()->reserve -= 1;
  Frames(1);
  EXPECT_EQ(readout->rebuilds(), first + 2) << "the reserve counts too";
}

// Not a KitTest: that fixture default-constructs its engine, while this one must receive its own
// backend through the options.
TEST(AmmoReadoutWidth, RebuildsWhenTheScreenWidthChanges) {
  auto backend = std::make_unique<ResizableBackend>();
  // Taken before the move below empties the unique_ptr; it is the test's way to change the width
  // later.
  ResizableBackend* screen = backend.get();
  engine::EngineOptions options;
  options.backend = std::move(backend);
  engine::Engine engine(std::move(options));
  kit::RegisterKitTypes(engine.registry());
  physics::PhysicsSystem physics(engine);
  engine.scenes().AddSceneText("Hud", Arena(kHud));
  ASSERT_TRUE(engine.scenes().LoadNow("Hud"));
  engine.Frame(1.0 / 60);
  auto* readout = engine.FindPath("Ammo")->GetComponent<kit::AmmoReadout>();
  auto* text = engine.FindPath("Ammo")->GetComponent<engine::Text>();
  const int before = readout->rebuilds();
  const int size = text->fontSize;
  engine.Frame(1.0 / 60);
  EXPECT_EQ(readout->rebuilds(), before);
  // From 1280 to 2560 is a factor of two, hence the doubled font size expected below.
  screen->width = 2560;
  engine.Frame(1.0 / 60);
  EXPECT_EQ(readout->rebuilds(), before + 1) << "a new width rebuilds";
  EXPECT_EQ(text->fontSize, size * 2) << "the text follows the width";
  engine.Frame(1.0 / 60);
  EXPECT_EQ(readout->rebuilds(), before + 1);
}

}  // namespace
}  // namespace kittest
