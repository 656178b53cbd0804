// The game in a real window (run under Xvfb): screenshots checked by their pixels, a click through SDL's
// own event queue reaching a menu button, and sound on SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "app/game.h"
#include "app/game_types.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/log.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/sprite.h"
#include "platform/engine/texture.h"
#include "platform/kit/kit_commands.h"
#include "platform/physics/physics_system.h"
#include "tests/backend/window_arena.h"

namespace {

namespace fs = std::filesystem;

// Draws the game into a real window, saves the frame as a PNG and judges it by counting pixels of
// a given colour inside boxes. The first tests run the game's executable with a script and read
// the picture it leaves; the WindowWorld tests build an engine in this process, load the yard and
// capture a frame themselves. The last two send clicks through SDL's queue and play voices on the
// window directly. Thresholds are loose bounds, a lower one to show that a thing is drawn and
// often an upper one to show that it is not a solid block.
struct Pixel {
  int r, g, b;
};

// A screenshot read back from disk. A file that cannot be loaded marks the test failed but leaves
// texture_ null, because a constructor cannot use gtest's ASSERT macros; so a test must assert
// ok() before it asks for sizes or pixels.
class Picture {
 public:
  explicit Picture(const fs::path& file) {
    std::string error;
    texture_ = engine::Texture::LoadPng(file, error);
    EXPECT_TRUE(texture_) << error;
  }
  bool ok() const { return texture_ != nullptr; }
  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }
  // x from the left, y from the top, as the PNG stores it.
  Pixel At(int x, int y) const {
    const auto& p = texture_->pixels();
    // Four bytes to a pixel, rows one after another: (2, 1) in a 1280-wide picture starts at byte
    // (1280 + 2) * 4 = 5128. x and y must lie inside the picture.
    const size_t i = (static_cast<size_t>(y) * texture_->width() + x) * 4;
    return {p[i], p[i + 1], p[i + 2]};
  }
  // Pixels in the box for which `test` holds.
  template <typename F>
  int Count(int x0, int y0, int x1, int y1, F test) const {
    int n = 0;
    // The right and bottom edges are left out, so the box 470, 290, 810, 350 holds 340 * 60 =
    // 20400 pixels and boxes that share an edge count no pixel twice.
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  // A rough measure of variety: it samples every third pixel across and down and drops the low
  // three bits of each channel, so slight noise on a flat surface adds few colours.
  size_t Colours() const {
    std::set<int> seen;
    for (int y = 0; y < height(); y += 3) {
      for (int x = 0; x < width(); x += 3) {
        const Pixel p = At(x, y);
        // Five bits a channel packed into one number: (255, 128, 0) becomes 31, 16 and 0, which is
        // 32256.
        seen.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
      }
    }
    return seen.size();
  }

 private:
  std::shared_ptr<engine::Texture> texture_;
};

// Glyph edges blended into a darker background can fall below 200, so counts of white text cover
// mainly the solid part of the strokes.
bool White(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

fs::path Scratch(const std::string& name) {
  // One folder per run, so parallel builds' tests do not share pictures.
  static const fs::path dir = fs::temp_directory_path() / ("dossier-window-test-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

// Waits for the game to exit and returns the raw status from std::system, where 0 means success.
// The command goes through the shell unquoted, so a path in args must not contain spaces.
int RunDossier(const std::string& args) {
  const std::string command = std::string(DOSSIER_EXE) + " " + args;
  return std::system(command.c_str());
}

std::unique_ptr<backend::sdl::SdlBackend> OpenWindow() {
  std::string error;
  backend::WindowOptions options;
  // Without vsync a frame need not wait for the display, and the tests run many frames.
  options.vsync = false;
  auto window = backend::sdl::SdlBackend::Create(options, error);
  EXPECT_TRUE(window) << "no window: " << error;
  if (window) {
    EXPECT_TRUE(window->fontError().empty()) << window->fontError();
  }
  return window;
}

TEST(Window, MainMenuScreenshotShowsItsLabelsOnTheirButtons) {
  const fs::path script = Scratch("menu.txt"), png = Scratch("menu.png");
  { std::ofstream(script) << "until-scene MainMenu\nframes 5\n"; }
  // With any earlier picture gone, a run that writes nothing cannot pass on an old file.
  fs::remove(png);
  ASSERT_EQ(RunDossier("--data-dir " + Scratch("data").string() + " --script " + script.string() +
                       " --screenshot " + png.string() + " --frames 10"),
            0);
  Picture picture(png);
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture.width(), 1280);
  EXPECT_EQ(picture.height(), 720);
  // The Play button: 360 by 80 around (640, 320), green, with its white label in the middle.
  auto green = [](Pixel p) { return p.g > p.r + 20 && p.g > p.b + 20; };
  // The button covers columns 460 to 820 and rows 280 to 360. The box stays 10 pixels inside it,
  // clear of the edges, and half of its 20400 pixels must be green, which leaves room for the
  // label.
  EXPECT_GT(picture.Count(470, 290, 810, 350, green), 340 * 60 / 2) << "the button's colour";
  const int label = picture.Count(590, 300, 690, 345, White);
  EXPECT_GT(label, 60) << "the label's strokes are drawn on the button";
  EXPECT_LT(label, 100 * 45 / 2) << "a label, not a white block";
  auto gold = [](Pixel p) { return p.r > 200 && p.g > 170 && p.b < 190; };
  EXPECT_GT(picture.Count(460, 80, 820, 165, gold), 200) << "the title";
  EXPECT_GT(picture.Colours(), 50u) << "the skyline behind the menu, not a flat colour";
}

// A scenario played in the window, then its picture.
Picture ShootScenario(const std::string& name, const std::string& scenario) {
  // The name also picks the data folder, so scenarios do not see each other's saved progress.
  const fs::path script = Scratch(name + ".txt"), png = Scratch(name + ".png");
  { std::ofstream(script) << scenario; }
  fs::remove(png);
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  // After a failed run that wrote no picture, ok() is false and the calling test stops there.
  EXPECT_EQ(RunDossier("--data-dir " + Scratch(name + "-data").string() + " --script " + script.string() +
                       " --screenshot " + png.string() + " --frames 10"),
            0);
  return Picture(png);
}

TEST(Window, TheShopShowsTheGoldItsWeaponAndItsPrice) {
  Picture picture =
      ShootScenario("shop",
                    "until-scene MainMenu\nset SaveManager.state.gold 1500\n"
                    "tap Canvas/MainMenuPanel/PlayButton\nseconds 1\ncall ChestPanel.ClosePanel\n"
                    "tap Canvas/SelectionPanel/WeaponSelectionPanel/WeaponList/Weapon1\nframes 2\n");
  ASSERT_TRUE(picture.ok());
  // The limit on blue keeps white out; without it white text would count as gold.
  auto gold = [](Pixel p) { return p.r > 200 && p.g > 160 && p.b < 140; };
  // The balance "1500" right of the coin at the top, in gold digits.
  EXPECT_GT(picture.Count(960, 25, 1095, 80, gold), 150) << "the gold label is drawn";
  EXPECT_LT(picture.Count(960, 25, 1095, 80, gold), 135 * 55 / 2) << "digits, not a block";
  // The weapon's big picture and the orange Buy button.
  EXPECT_GT(picture.Count(490, 150, 1210, 450, [](Pixel p) { return p.g > p.r + 15; }), 100000)
      << "the weapon's picture on its green ground";
  // The green range sets orange apart from its neighbours: the gold above starts over 160, and a
  // pure red stays under 100.
  auto orange = [](Pixel p) { return p.r > 190 && p.g > 100 && p.g < 160 && p.b < 80; };
  EXPECT_GT(picture.Count(1000, 550, 1250, 610, orange), 8000) << "the Buy button";
}

TEST(Window, MissionZeroShowsTheWorldTheHudAndASoldier) {
  Picture picture = ShootScenario("mission0",
                                  "until-scene MainMenu\nset SaveManager.state.currentLevel 0\n"
                                  "set SaveManager.state.weaponOwned 3\nload-scene GamePlay\nframes 2\n"
                                  "repeat 4 tap Canvas/TutorialPanel/NextButton\nframes 3\n");
  ASSERT_TRUE(picture.ok());
  EXPECT_GT(picture.Colours(), 40u) << "the level, not one flat colour";
  auto bar = [](Pixel p) { return p.r > 180 && p.g > 160 && p.b < 140; };
  // The box is 320 by 24, 7680 pixels, and 6000 of them must be gold, so a bar that is clearly not
  // full fails.
  EXPECT_GT(picture.Count(100, 32, 420, 56, bar), 300 * 20) << "the full health bar";
  // The soldiers across the yard carry red health bars over their heads.
  auto red = [](Pixel p) { return p.r > 170 && p.g < 70 && p.b < 70; };
  EXPECT_GT(picture.Count(200, 280, 1000, 380, red), 40) << "a soldier's health bar in view";
  auto uniform = [](Pixel p) { return p.g > p.r + 10 && p.g > p.b + 10 && p.g < 120; };
  EXPECT_GT(picture.Count(200, 330, 1000, 420, uniform), 30) << "a soldier in view";
  EXPECT_GT(picture.Count(820, 640, 1020, 680, White), 100) << "the ammunition readout";
  // The minimap, 220 square at the top right: dark, the player's arrow in its middle, the soldiers' red dots
  // and the document's gold one around it.
  auto dark = [](Pixel p) { return p.r < 60 && p.g < 60 && p.b < 70; };
  EXPECT_GT(picture.Count(1040, 20, 1260, 240, dark), 220 * 220 * 9 / 10) << "the map's dark ground";
  EXPECT_GT(picture.Count(1140, 120, 1160, 140, White), 60) << "the player's arrow in the middle";
  // The map's middle column is 1150 and the arrow's box starts at 1140, so this box ends exactly
  // where the arrow may begin. White anywhere to its left would mean a marker drawn too large.
  EXPECT_EQ(picture.Count(1040, 20, 1140, 240, White), 0) << "an arrow, not a white box";
  EXPECT_GT(picture.Count(1040, 20, 1260, 240, red), 3 * 40) << "three soldiers' dots";
  auto gold = [](Pixel p) { return p.r > 220 && p.g > 180 && p.b < 100; };
  EXPECT_GT(picture.Count(1040, 20, 1260, 240, gold), 150) << "the document's marker";
  // The moon up in the sky, left of the view's middle: a pale disc, not a speck.
  auto pale = [](Pixel p) { return p.r > 190 && p.g > 190 && p.b > 160 && p.r > p.b; };
  // As a full disc, 600 pixels is about 28 across and 6000 about 87. Asking for red above blue
  // keeps neutral white and bluish sky out of the count.
  const int moon = picture.Count(300, 20, 1000, 300, pale);
  EXPECT_GT(moon, 600) << "the moon";
  EXPECT_LT(moon, 6000) << "a disc, not a sheet";
}

TEST(Window, AHealthBarRunningLowTurnsRed) {
  Picture picture =
      ShootScenario("mission0-low",
                    "until-scene MainMenu\nset SaveManager.state.currentLevel 0\n"
                    "load-scene GamePlay\nframes 2\nrepeat 4 tap Canvas/TutorialPanel/NextButton\n"
                    "set ShooterPlayer.hitPoints 20\nframes 3\n");
  ASSERT_TRUE(picture.ok());
  // A fifth of the 320-wide bar is left, in red; the rest shows the dark track.
  auto red = [](Pixel p) { return p.r > 180 && p.g < 70 && p.b < 70; };
  // 20 hit points leave 320 / 5 = 64 columns, 100 to 164. Of those 64 * 24 = 1536 pixels, 1200
  // must be red.
  EXPECT_GT(picture.Count(100, 32, 164, 56, red), 60 * 20) << "the bar's fill in red";
  // Starts 6 columns past the end of the fill, so a soft edge there does not count.
  EXPECT_EQ(picture.Count(170, 32, 420, 56, red), 0) << "only the part left";
  auto bar = [](Pixel p) { return p.r > 180 && p.g > 160 && p.b < 140; };
  EXPECT_EQ(picture.Count(100, 32, 420, 56, bar), 0) << "no gold left in it";
}

// Runs an engine with a real window and physics in the test's own process. The engine owns the
// window and window_ merely borrows it, so that pointer is good just as long as engine_ lives.
class WindowWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    auto window = OpenWindow();
    // A fatal failure here skips the test body, but TearDown still runs; resetting the empty
    // pointers then does nothing.
    ASSERT_TRUE(window);
    // The raw pointer must be taken before the move below empties the unique_ptr.
    window_ = window.get();
    engine::EngineOptions options;
    options.backend = std::move(window);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    // The scene names its components by type, so the game's types have to be registered before
    // Load reads it.
    app::RegisterGameTypes(engine_->registry());
    physics_ = std::make_unique<physics::PhysicsSystem>(*engine_);
  }
  void TearDown() override {
    // Physics was built on the engine, so it has to go first.
    physics_.reset();
    engine_.reset();
  }
  // The yard with `soldiers`, and `more` objects beside them.
  void Load(int soldiers, const std::string& more = "") {
    std::string json = backendtest::WindowArena(soldiers);
    // Steps back over the closing "]}" so that the extra objects join the end of the array. `more`
    // may hold several objects separated by commas, with no comma at either end.
    if (!more.empty()) json.insert(json.size() - 2, ",\n" + more);
    engine_->scenes().AddSceneText("Yard", json);
    ASSERT_TRUE(engine_->scenes().LoadNow("Yard"));
    // front() is evaluated only when the check fails, so an empty list is no danger. A failed
    // ASSERT leaves Load, not the test that called it.
    ASSERT_TRUE(engine_->scenes().lastProblems().empty()) << engine_->scenes().lastProblems().front();
  }
  Picture Shoot(const std::string& name, int frames) {
    // Runs all but the last frame, because the capture applies to the next one drawn. With 20
    // frames, 19 pass first and the 20th is saved; with 1, the very next frame is the picture.
    for (int i = 1; i < frames; ++i) engine_->Frame(1.0 / 60);
    const fs::path png = Scratch(name);
    window_->CaptureNextFrame(png.string());
    engine_->Frame(1.0 / 60);
    EXPECT_TRUE(window_->captured()) << window_->captureError();
    return Picture(png);
  }

  backend::sdl::SdlBackend* window_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<physics::PhysicsSystem> physics_;
};

TEST_F(WindowWorld, YardIsDrawnLitWithSkyGroundAndSoldiers) {
  Load(5);
  Picture picture = Shoot("yard.png", 20);
  ASSERT_TRUE(picture.ok());
  EXPECT_GT(picture.Colours(), 40u) << "shading, not flat colour";
  const Pixel sky = picture.At(640, 5);
  EXPECT_GT(sky.b, sky.r) << "sky blue at the top";
  const Pixel ground = picture.At(640, 715);
  EXPECT_GT(ground.g, ground.b) << "green ground at the bottom";
  // Soldiers stand across the middle of the view: their olive uniforms and skin show there.
  auto uniform = [](Pixel p) { return p.g > p.b + 15 && p.r > p.b && p.g < 160 && p.r < 150; };
  EXPECT_GT(picture.Count(300, 250, 980, 450, uniform), 2000) << "soldiers in view";
  auto skin = [](Pixel p) { return p.r > 150 && p.g > 100 && p.r > p.g + 20 && p.g > p.b + 10; };
  EXPECT_GT(picture.Count(300, 200, 980, 400, skin), 50) << "faces";
}

TEST_F(WindowWorld, ShotSoldiersFallDown) {
  Load(5);
  auto skin = [](Pixel p) { return p.r > 150 && p.g > 100 && p.r > p.g + 20 && p.g > p.b + 10; };
  Picture standing = Shoot("yard-standing.png", 2);
  ASSERT_TRUE(standing.ok());
  // The three soldiers between the crates.
  const int faces = standing.Count(480, 300, 800, 400, skin);
  // The later check compares with a quarter of this count, so it needs a solid start: with too few
  // face pixels, "fewer than before" would prove little.
  ASSERT_GT(faces, 100);
  std::string error;
  ASSERT_GT(kit::KillNpcs(*engine_, true, error), 0) << error;
  // 90 frames are one and a half seconds of game time, in which the soldiers fall.
  Picture fallen = Shoot("yard-fallen.png", 90);
  ASSERT_TRUE(fallen.ok());
  EXPECT_LT(fallen.Count(480, 300, 800, 400, skin), faces / 4) << "no heads up where they stood";
  auto uniform = [](Pixel p) { return p.g > p.b + 15 && p.r > p.b && p.g < 160 && p.r < 150; };
  EXPECT_GT(fallen.Count(300, 380, 980, 520, uniform), 1000) << "the bodies lie on the ground";
}

TEST_F(WindowWorld, ChineseLabelsOverTheWorldWithTheirCanvasOpacity) {
  // On a 1280 by 720 view the rectangles become these pixel boxes: Gold columns 20 to 420, rows 20
  // to 80; Hint columns 100 to 300, rows 500 to 620; Faded columns 960 to 1260, rows 20 to 80. The
  // alpha of 0 sits on Faded while the white image is on its child, so the child must take over
  // its parent's opacity.
  Load(0, R"({"name": "HUD", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "Gold", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
         "anchoredPosition": [20, -20], "sizeDelta": [400, 60]},
        {"type": "Text", "text": "金币 : 1200", "fontSize": 40, "color": [1, 1, 1, 1], "alignment": 0}]},
      {"name": "Hint", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [200, 120]},
        {"type": "Text", "text": "找到文件并带回来就赢了", "fontSize": 30, "color": [1, 1, 1, 1]}]},
      {"name": "Faded", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-20, -20], "sizeDelta": [300, 60]},
        {"type": "CanvasGroup", "alpha": 0}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Image", "color": [1, 1, 1, 1]}]}]}]})");
  Picture picture = Shoot("hud.png", 3);
  ASSERT_TRUE(picture.ok());
  const int gold = picture.Count(20, 20, 420, 80, White);
  EXPECT_GT(gold, 300) << "the label's strokes";
  EXPECT_LT(gold, 400 * 60 / 3);
  EXPECT_EQ(picture.Count(960, 20, 1260, 80, White), 0) << "a group at opacity 0 hides its image";
  // Eleven characters of 30 pixels do not fit 200: two lines, both inside the box (rows 500 to 620).
  EXPECT_GT(picture.Count(100, 500, 300, 560, White), 50) << "the first line";
  EXPECT_GT(picture.Count(100, 560, 300, 620, White), 50) << "the second line";
  // Begins 5 columns past the box's right edge at 300, so text that failed to wrap would show up
  // here.
  EXPECT_EQ(picture.Count(305, 500, 500, 620, White), 0) << "nothing runs out of the box";
}

TEST_F(WindowWorld, ImagesDrawTheirTexturesTintedAndFilled) {
  // Makes a 200 by 200 element 100 above the bottom edge; `more` is the JSON of its second
  // component.
  auto box = [](const char* name, int x, const char* more) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [)" +
           std::to_string(x) + R"(, 100], "sizeDelta": [200, 200]}, )" + more + "]}";
  };
  Load(0, R"({"name": "HUD", "components": [{"type": "Canvas"}], "children": [)" +
              box("Raw", 100, R"({"type": "RawImage", "color": [1, 1, 1, 1]})") + "," +
              box("Tinted", 400, R"({"type": "Image", "color": [1, 0, 0, 1]})") + "," +
              box("Filled", 700, R"({"type": "Image", "fillAmount": 0.5})") + "," +
              box("Swapped", 1000, R"({"type": "Image"})") + "]}");
  // Left half green, right half blue; a white one for the sprites.
  std::vector<uint8_t> halves(4 * 4 * 4), white(4 * 4 * 4, 255);
  for (int i = 0; i < 16; ++i) {
    // Columns 0 and 1 set the green byte, 2 and 3 the blue one: pixel 5 is in column 1 and sets
    // byte 21, pixel 6 is in column 2 and sets byte 26.
    halves[i * 4 + ((i % 4) < 2 ? 1 : 2)] = 255;
    halves[i * 4 + 3] = 255;
  }
  auto two = std::make_shared<engine::Texture>("halves", 4, 4, halves);
  auto plain = engine::Sprite::Create(std::make_shared<engine::Texture>("white", 4, 4, white), {0, 0, 4, 4},
                                      {0.5f, 0.5f});
  // The textures exist only in memory, so they are attached by hand, after Load has made the
  // objects and before the first frame draws them.
  engine_->FindPath("HUD/Raw")->GetComponent<engine::RawImage>()->texture = two;
  engine_->FindPath("HUD/Tinted")->GetComponent<engine::Image>()->sprite = plain;
  auto* filled = engine_->FindPath("HUD/Filled")->GetComponent<engine::Image>();
  filled->sprite = plain;
  filled->type = engine::Image::Type::Filled;  // a scene cannot say so: its "type" key names the component
  auto* swapped = engine_->FindPath("HUD/Swapped")->GetComponent<engine::Image>();
  swapped->sprite = plain;
  // The plain sprite stays set as well, so the green expected below can come only from the
  // override.
  swapped->overrideSprite = engine::Sprite::Create(two, {0, 0, 4, 4}, {0.5f, 0.5f});
  Picture picture = Shoot("images.png", 3);
  ASSERT_TRUE(picture.ok());
  // PNG rows count from the top: the boxes span rows 420 to 620.
  auto near = [](Pixel p, int r, int g, int b) {
    // A margin of 40 a channel allows for small changes from filtering and blending.
    return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40;
  };
  // The image covers columns 100 to 300 and its colours meet at 200. Both samples stay 60 columns
  // away from that seam, where filtering may mix them.
  EXPECT_TRUE(near(picture.At(140, 520), 0, 255, 0)) << "the raw image's left half";
  EXPECT_TRUE(near(picture.At(260, 520), 0, 0, 255)) << "its right half";
  EXPECT_TRUE(near(picture.At(500, 520), 255, 0, 0)) << "a white sprite tinted red";
  // Filled spans columns 700 to 900, so half of it ends at 800: column 750 lies inside the fill
  // and 850 outside.
  EXPECT_TRUE(near(picture.At(750, 520), 255, 255, 255)) << "the filled half";
  EXPECT_FALSE(near(picture.At(850, 520), 255, 255, 255)) << "the unfilled half shows the world";
  EXPECT_TRUE(near(picture.At(1040, 520), 0, 255, 0)) << "the override sprite instead of the white one";
}

TEST_F(WindowWorld, FingersBringUpTheOnScreenControlsInAMission) {
  Load(0);
  window_->SetMouseCaptured(true);
  const auto& fire = backend::sdl::EventTranslator::TouchButtons().front();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // The same point as the pixel position worked out below: times 1280, this is 1280 - fire.x *
  // 720.
  finger.tfinger.x = (1280 - fire.x * 720) / 1280;
  finger.tfinger.y = 1 - fire.y;
  // The event waits in SDL's queue until a frame reads it. Shoot runs just one, which must both
  // take in the touch and draw the controls; no release is sent, so the key is still held
  // afterwards.
  SDL_PushEvent(&finger);
  Picture picture = Shoot("touch.png", 1);
  ASSERT_TRUE(picture.ok());
  EXPECT_TRUE(engine_->input().GetKey(engine::KeyCode::Mouse0))
      << "the finger on the fire button holds the trigger";
  EXPECT_EQ(engine_->input().touchCount(), 1);
  // The fire button's disc darkens the ground under it; its label is white.
  const int x = static_cast<int>(1280 - fire.x * 720), y = static_cast<int>(720 - fire.y * 720);
  // About 64 pixels from the button's centre and just below the box searched for the label, so
  // white strokes cannot brighten the sample.
  const Pixel under = picture.At(x - 50, y + 40);
  EXPECT_LT(under.g, 110) << "darker than the bare ground";
  EXPECT_GT(picture.Count(x - 60, y - 40, x + 60, y + 40, White), 30) << "the label 开火";
  const Pixel pad = picture.At(static_cast<int>(backend::sdl::EventTranslator::kPadX * 720),
                               static_cast<int>(720 - backend::sdl::EventTranslator::kPadY * 720));
  EXPECT_LT(pad.g, 120) << "the move pad";
}

TEST_F(WindowWorld, CheapestQualityStillDrawsTheWorld) {
  Load(2);
  // Set after loading, so the lower quality must take effect on a scene that already exists.
  engine_->application().SetQualityLevel(0);
  Picture picture = Shoot("yard-low.png", 5);
  ASSERT_TRUE(picture.ok());
  EXPECT_GT(picture.Colours(), 20u);
  EXPECT_GT(picture.At(640, 715).g, picture.At(640, 715).b) << "ground at the bottom";
}

TEST(WindowInput, AClickThroughSdlEventsPressesTheMenuButtonInAResizedWindow) {
  auto window = OpenWindow();
  ASSERT_TRUE(window);
  // Taken before the window moves into the game, which then owns it; the reference holds as long
  // as the game does.
  backend::sdl::SdlBackend& view = *window;
  app::Options options;
  options.dataDir = Scratch("click-data");
  std::string error;
  auto game = app::Game::Create(options, error, std::move(window));
  ASSERT_TRUE(game) << error;
  game->OpenStartupScene();
  auto& engine = game->engine();
  // The limit of 3000 frames, 50 seconds of game time, ends the wait if the menu never comes, and
  // the assertion below then reports it.
  for (int i = 0; i < 3000 && engine.scenes().GetActiveScene().name != "MainMenu"; ++i)
    engine.Frame(1.0 / 60);
  ASSERT_EQ(engine.scenes().GetActiveScene().name, "MainMenu");
  // Three quarters of the size: the menu scales down with it.
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 960, 540);
  // A window system may apply a new size later, so frames run until it arrives, 30 at most.
  for (int i = 0; i < 30 && view.Width() != 960; ++i) engine.Frame(1.0 / 60);
  ASSERT_EQ(view.Width(), 960);
  ASSERT_EQ(view.Height(), 540);
  const fs::path png = Scratch("menu-small.png");
  view.CaptureNextFrame(png.string());
  engine.Frame(1.0 / 60);
  Picture picture(png);
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture.width(), 960);
  auto green = [](Pixel p) { return p.g > p.r + 20 && p.g > p.b + 20; };
  // At three quarters the button is 360 * 0.75 = 270 wide around column 480, so its edges lie 135
  // away: 125 is inside and 145 outside.
  EXPECT_TRUE(green(picture.At(480 - 125, 240))) << "inside the 270-wide button";
  EXPECT_FALSE(green(picture.At(480 - 145, 240))) << "outside it";
  // Press and release go into separate frames, so the menu sees the button held before it is let
  // go.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 480 + 120;  // near the scaled button's right edge
    // Row 260 is inside the scaled button, rows 210 to 270, but above the full-size one, which
    // starts at 280. The click therefore lands only if the pointer is scaled along with the menu.
    e.button.y = 240 + 20;
    SDL_PushEvent(&e);
    engine.Frame(1.0 / 60);
  }
  engine.Frame(1.0 / 60);
  engine::GameObject* selection = engine.FindPath("Canvas/SelectionPanel");
  ASSERT_NE(selection, nullptr);
  EXPECT_TRUE(selection->activeInHierarchy()) << "the click on Play opened the selection tabs";
}

TEST(WindowAudio, LoopAndOneShotsOnTheirOwnChannels) {
  ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
  auto window = OpenWindow();
  ASSERT_TRUE(window);
  EXPECT_STREQ(window->audioError().c_str(), "");
  // The tone is 22050 mono samples at 22050 Hz, one second. The click is 882 samples over two
  // channels, 441 a channel at 44100 Hz, or 10 ms. The formats differ, so both must play whatever
  // their rate and channel count.
  backend::SoundData tone{"tone", 22050, 1, std::vector<int16_t>(22050, 1000)};
  backend::SoundData click{"click", 44100, 2, std::vector<int16_t>(882, 500)};
  const backend::VoiceId loop = window->PlayVoice(tone, 0.5f, true);
  const backend::VoiceId shot = window->PlayVoice(click, 1, false);
  EXPECT_TRUE(window->IsVoicePlaying(loop));
  EXPECT_TRUE(window->IsVoicePlaying(shot)) << "a one-shot over the loop";
  // Longer than the one-second tone, so the loop must have started over to be still playing.
  SDL_Delay(1500);
  EXPECT_TRUE(window->IsVoicePlaying(loop)) << "the loop outlasts its clip";
  EXPECT_FALSE(window->IsVoicePlaying(shot)) << "10 ms of click is over";
  window->SetVoiceVolume(loop, 0);
  window->StopVoice(loop);
  EXPECT_FALSE(window->IsVoicePlaying(loop));
}

}  // namespace
