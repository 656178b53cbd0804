// The illustration loader on a copy of the streaming-assets folder, and the loading-picture tint by store
// platform: the shared cache and its log line, the order of target graphics, a missing file, the URL per
// platform.
#include "ads/load_image.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ads/ad_extra_types.h"
#include "ads/hide_loading_image.h"
#include "platform/engine/application.h"
#include "platform/engine/image.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/texture.h"
#include "tests/ads/facade_host_fixture.h"
#include "tests/ads/startup_object.h"

namespace {

namespace fs = std::filesystem;
using adstest::SceneOf;
using engine::Log;

// Follows the picture's name directly in the log, as in "MainBG" plus this text, so the tests can
// search for it alone or build the whole line.
constexpr char kCacheLine[] = "图片已经存在, 从缓存中取";

// Builds one scene object with a LoadImage component. The graphics text goes in front of it and
// may hold several components separated by commas, or a different graphic than the default Image.
// In these tests imageType 0 shows MainBG and 2 shows Loading2.
std::string Loader(const std::string& name, int imageType,
                   const std::string& graphics = R"({"type": "Image"})") {
  return R"({"name": ")" + name + R"(", "components": [)" + graphics +
         R"(, {"type": "LoadImage", "imageType": )" + std::to_string(imageType) + "}]}";
}

// Gives each test a private picture folder and an empty texture cache. The cache is static and
// outlives an engine, so a picture left by one test would otherwise turn the next test's file read
// into a cache hit.
class LoadImageTest : public adstest::FacadeHostTest {
 protected:
  // The folder must be ready before the base SetUp runs, because that starts the engine through
  // MakeEngine, which passes assets_ on.
  void SetUp() override {
    // Assets of our own: the shipped pictures, which a test may take away.
    assets_ = fs::temp_directory_path() / ("dossier-load-image-" + std::to_string(::getpid()));
    // A folder left behind under the same process id would make copy_file throw, since it refuses
    // to overwrite an existing file.
    fs::remove_all(assets_);
    fs::create_directories(assets_ / "streaming");
    for (const char* name : {"MainBG.png", "Loading1.png", "Loading2.png"})
      fs::copy_file(fs::path(DOSSIER_ASSETS_DIR) / "streaming" / name, assets_ / "streaming" / name);
    LoadImage::ForgetCachedTexturesForTesting();
    FacadeHostTest::SetUp();
  }
  // Undoes SetUp in reverse: the engine goes first, then the cached textures, then the files the
  // engine was reading from.
  void TearDown() override {
    FacadeHostTest::TearDown();
    LoadImage::ForgetCachedTexturesForTesting();
    fs::remove_all(assets_);
  }
  // Replaces the base version to point the engine at the copied assets and to register the extra
  // ad types. StartEngine calls it while holding the sink's mutex, which is not recursive, so
  // sending a host message from here would deadlock.
  void MakeEngine(bool editor) override {
    engine::EngineOptions options;
    options.editor = editor;
    options.assetsDir = assets_;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    RegisterFacadeTypes(engine_->registry());
    RegisterAdExtraTypes(engine_->registry());
  }

  // The shipped facade (with its two loading panels) and, as build index 1, a scene with `objects`.
  void LoadWithFacade(const std::string& objects) {
    // The facade comes from the start-up scene's object rather than the small JSON of
    // FacadeObject. One frame gets it started, and clearing the log leaves just what the second
    // scene causes.
    Load("Startup", SceneOf(adstest::StartupObject("AdEmpty")));
    engine().Frame(adstest::kFrame);
    Log::Clear();
    LoadMenu(objects);
  }
  // The counter gives each scene its own name, Menu1, Menu2 and so on, so a test can load several
  // in a row. It keeps counting when a test starts another engine.
  void LoadMenu(const std::string& objects) { Load("Menu" + std::to_string(++menus_), SceneOf(objects)); }
  // Frames (and wall-clock time, for the file reads) until `done` holds; false after five seconds.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is checked before the deadline and before any frame, so one that already holds
    // returns true without advancing the engine.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine().Frame(adstest::kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Dereferences without a check: the path must exist and the object must carry an Image.
  engine::Image& ImageAt(const std::string& path) { return *At(path)->GetComponent<engine::Image>(); }
  // Requires the white tint as well as the size, so an image still in its black waiting state does
  // not count as showing the picture.
  static bool Shows(const engine::Image& image, int width, int height) {
    return image.sprite && image.sprite->texture() && image.sprite->texture()->width() == width &&
           image.sprite->texture()->height() == height && image.color == engine::Color{1, 1, 1, 1};
  }

  fs::path assets_;
  int menus_ = 0;
};

constexpr char kPanel1[] = "AdEmpty/CustomCanvas/Loading1";
constexpr char kPanel2[] = "AdEmpty/CustomCanvas/Loading2";

TEST_F(LoadImageTest, TheFirstLoaderReadsTheFilesAndALaterOneIsServedFromTheCacheAtOnce) {
  LoadWithFacade(Loader("Background", 0));
  engine().Frame(adstest::kFrame);
  EXPECT_EQ(ImageAt("Background").color, (engine::Color{0, 0, 0, 1})) << "black until the picture arrives";
  // The background and the panels are waited for separately because their file reads may finish in
  // any order.
  ASSERT_TRUE(FramesUntil([&] { return Shows(ImageAt("Background"), 1280, 720); }));
  ASSERT_TRUE(FramesUntil([&] {
    return Shows(ImageAt(kPanel1), 1280, 720) && Shows(ImageAt(kPanel2), 1280, 720);
  })) << "the facade's loading panels are filled too";
  EXPECT_EQ(LoadImage::CachedNames(), "[Loading1, Loading2, MainBG]");
  // Kept across the scene change below, so that the second loader's texture can be compared with
  // this one.
  const auto sprite = ImageAt("Background").sprite;
  EXPECT_EQ(sprite->pivot(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite->rect().width, 1280);
  for (const auto& line : Log::TakeTexts()) EXPECT_EQ(line.find(kCacheLine), std::string::npos) << line;

  fs::remove(assets_ / "streaming" / "MainBG.png");  // a hit needs no file
  LoadMenu(Loader("Again", 0));
  engine().Frame(adstest::kFrame);
  EXPECT_TRUE(Shows(ImageAt("Again"), 1280, 720)) << "no black frame, no request";
  EXPECT_EQ(ImageAt("Again").sprite->texture(), sprite->texture()) << "the texture decoded once";
  // The loader's own picture is reported first, then the two panels in order. The exact comparison
  // also rules out any other log line.
  const adstest::Lines expected{std::string("MainBG") + kCacheLine, std::string("Loading1") + kCacheLine,
                                std::string("Loading2") + kCacheLine};
  EXPECT_EQ(Log::TakeTexts(), expected);
}

TEST_F(LoadImageTest, AUiImageIsChosenBeforeARawImage) {
  // The RawImage stands before the Image in the component list, so the result shows that the
  // choice goes by type and not by position.
  LoadWithFacade(
      Loader("Both", 1, R"({"type": "RawImage", "color": [0.5, 0.5, 0.5, 1]}, {"type": "Image"})"));
  ASSERT_TRUE(FramesUntil([&] { return Shows(ImageAt("Both"), 1280, 720); }));
  auto* raw = At("Both")->GetComponent<engine::RawImage>();
  EXPECT_FALSE(raw->texture);
  EXPECT_EQ(raw->color, (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "the raw image is left alone";
  // Loading2 must be in the cache before the next scene loads, because the raw image there gets a
  // single frame to receive it.
  ASSERT_TRUE(FramesUntil([&] { return Shows(ImageAt(kPanel2), 1280, 720); }));

  LoadMenu(Loader("RawOnly", 2, R"({"type": "RawImage"})"));
  engine().Frame(adstest::kFrame);
  // Looked up afresh, as the earlier pointer belongs to an object of the previous scene.
  raw = At("RawOnly")->GetComponent<engine::RawImage>();
  ASSERT_TRUE(raw->texture) << "a raw image alone gets the texture (from the cache by now)";
  EXPECT_EQ(raw->texture->name(), "Loading2");
}

TEST_F(LoadImageTest, AMissingFileLeavesTheBackgroundBlackAndLogsTheError) {
  fs::remove(assets_ / "streaming" / "MainBG.png");
  LoadWithFacade(Loader("Background", 0));
  // The requests finish in any order: wait for both panels and for the missing file's error.
  bool logged = false;
  ASSERT_TRUE(FramesUntil([&] {
    // The flag is sticky: the error may come up in an earlier round than the one in which both
    // panels are filled.
    for (const auto& line : Log::Take()) {
      logged |= line.level == engine::LogLevel::Error && line.text.find("MainBG.png") != std::string::npos;
    }
    return logged && Shows(ImageAt(kPanel1), 1280, 720) && Shows(ImageAt(kPanel2), 1280, 720);
  })) << (logged ? "the panels were not served" : "the request's error was not logged");
  // One further frame after every request has ended, to show that the black image is its final
  // state and not a moment of waiting.
  engine().Frame(adstest::kFrame);
  EXPECT_EQ(ImageAt("Background").color, (engine::Color{0, 0, 0, 1}));
  EXPECT_FALSE(ImageAt("Background").sprite);
  EXPECT_EQ(LoadImage::CachedNames(), "[Loading1, Loading2]")
      << "nothing cached, so a later loader tries again";
}

TEST_F(LoadImageTest, AnObjectWithoutAGraphicIsReportedAndThePanelsAreStillServed) {
  LoadWithFacade(R"({"name": "Bare", "components": [{"type": "LoadImage"}]})");
  engine().Frame(adstest::kFrame);
  const auto lines = Log::TakeTexts();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "加载插图脚本未正确挂载到游戏对象上"), lines.end());
  EXPECT_TRUE(FramesUntil([&] { return Shows(ImageAt(kPanel1), 1280, 720); }));
}

TEST_F(LoadImageTest, OnlyAndroidRequestsWithoutTheFilePrefix) {
  struct Case {
    engine::RuntimePlatform platform;
    bool editor;
    std::string url;
  };
  const Case cases[] = {{engine::RuntimePlatform::LinuxPlayer, false, "file:///game/streaming/MainBG.png"},
                        {engine::RuntimePlatform::LinuxPlayer, true, "file:///game/streaming/MainBG.png"},
                        {engine::RuntimePlatform::Android, false, "/game/streaming/MainBG.png"}};
  for (const Case& c : cases) {
    engine::Application application("/game", "/data", c.platform, c.editor, nullptr);
    EXPECT_EQ(LoadImage::IllustrationUrl(application, "MainBG"), c.url);
  }
}

TEST_F(LoadImageTest, TheLoadingPictureIsHiddenByABlackTintOnMiOnly) {
  struct Case {
    const char* platform;
    engine::Color color;
  };
  const Case cases[] = {{"MI", {0, 0, 0, 1}}, {"VIVO", {1, 1, 1, 1}}, {"OPPO", {1, 1, 1, 1}}};
  for (const Case& c : cases) {
    // The host is set before the engine and the scene start, so the facade comes up under the
    // platform of this case.
    UseHost({.platformName = c.platform});
    StartEngine();
    // The grey start colour of 0.3 differs from both outcomes, so white on VIVO and OPPO proves
    // that the tint was written and not just left alone.
    LoadWithFacade(R"({"name": "Picture", "components": [{"type": "Image", "color": [0.3, 0.3, 0.3, 1]},
                                                         {"type": "HideLoadingImage"}]})");
    engine().Frame(adstest::kFrame);
    EXPECT_EQ(ImageAt("Picture").color, c.color) << c.platform;
  }
  UseHost({.platformName = "MI"});
  StartEngine();
  // This scene sets hideColor; the one in the loop omits it and gets opaque black on MI.
  LoadWithFacade(R"({"name": "Picture", "components": [{"type": "Image"},
                                                       {"type": "HideLoadingImage", "hideColor": [0.1, 0, 0, 0.5]}]})");
  engine().Frame(adstest::kFrame);
  EXPECT_EQ(ImageAt("Picture").color, (engine::Color{0.1f, 0, 0, 0.5f})) << "the scene's own hide colour";
  UseHost({});
  StartEngine();
  LoadWithFacade("");  // back to VIVO for later tests
}

}  // namespace
