// Texture requests for file:// URLs: decoded on a worker, completed only at a frame boundary, awaitable by a
// routine; anything else ends with an error and no texture. And pictures from the assets folder, which a run
// that never draws reads for their size only.
#include <chrono>
#include <thread>

#include "platform/engine/asset_cache.h"
#include "platform/engine/texture.h"
#include "platform/engine/web_request.h"
#include "tests/engine/engine_fixture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// 3 x 2 pixels: red, green, blue / white, black, half-transparent grey.
const std::vector<uint8_t> kPixels = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                                      255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};

class Fetcher : public engine::Component {
 public:
  std::shared_ptr<engine::WebRequest> request;
  long doneAt = -1;
  engine::Routine Fetch(std::string url) {
    request = engine::WebRequest::GetTexture(engine(), url);
    co_await request;
    doneAt = engine().time().frameCount();
  }
};

class WebRequests : public enginetest::EngineTest {
 protected:
  std::string WritePng(const std::string& name) {
    auto path = assets.root() / "streaming" / name;
    EXPECT_NE(stbi_write_png(path.c_str(), 3, 2, 4, kPixels.data(), 3 * 4), 0);
    return "file://" + path.string();
  }
  // Frames until done, a bounded while: the worker runs on its own clock.
  void FinishWithFrames(const engine::AsyncOperation& operation) {
    for (int i = 0; i < 500 && !operation.isDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      engine.Frame(0.01);
    }
  }
};

TEST_F(WebRequests, PngCompletesAtAFrameBoundary) {
  // A run that draws gets the pixels; one that never draws only the size.
  for (const bool drawing : {true, false}) {
    static_cast<backend::NullBackend&>(engine.backend()).keepFrames = drawing;
    auto request = engine::WebRequest::GetTexture(engine, WritePng("picture.png"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(request->isDone())
        << "however long the worker took, the game sees the result only in a frame";
    FinishWithFrames(*request);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "");
    ASSERT_NE(request->texture(), nullptr);
    EXPECT_EQ(request->texture()->width(), 3);
    EXPECT_EQ(request->texture()->height(), 2);
    EXPECT_EQ(request->texture()->pixels(), drawing ? kPixels : std::vector<uint8_t>{});
    EXPECT_EQ(request->progress(), 1.0f);
  }
}

TEST_F(WebRequests, RoutineAwaitsTheRequest) {
  auto* fetcher = engine.CreateGameObject("F").AddComponent<Fetcher>();
  fetcher->StartCoroutine(fetcher->Fetch(WritePng("awaited.png")));
  ASSERT_NE(fetcher->request, nullptr);
  FinishWithFrames(*fetcher->request);
  EXPECT_EQ(fetcher->doneAt, engine.time().frameCount()) << "resumed in the frame that completed it";
  ASSERT_NE(fetcher->request->texture(), nullptr);
  EXPECT_EQ(fetcher->request->texture()->name(), "awaited");
}

TEST_F(WebRequests, FailuresEndWithAnError) {
  assets.Write("streaming/not-a-png.png", "plain text");
  struct Case {
    const char* name;
    std::string url;
    const char* error;  // the error holds this
  };
  const Case cases[] = {
      {"missing file", "file://" + (assets.root() / "streaming/gone.png").string(), "cannot open"},
      {"not a PNG", "file://" + (assets.root() / "streaming/not-a-png.png").string(), "not-a-png"},
      {"http", "http://example.com/a.png",
       "unsupported URL (only file:// is served): http://example.com/a.png"},
      {"no scheme", "a.png", "unsupported URL"},
  };
  for (const auto& c : cases) {
    auto request = engine::WebRequest::GetTexture(engine, c.url);
    FinishWithFrames(*request);
    ASSERT_TRUE(request->isDone()) << c.name;
    EXPECT_EQ(request->texture(), nullptr) << c.name;
    EXPECT_NE(request->error().find(c.error), std::string::npos) << c.name << ": " << request->error();
  }
}

TEST_F(WebRequests, AssetPicturesKeepOnlyTheirSizeWhileNothingDraws) {
  WritePng("picture.png");
  assets.Write("streaming/not-a-png.png", "plain text");
  for (const bool drawing : {true, false}) {
    engine::AssetCache cache(assets.root(), [drawing] { return drawing; });
    std::string error;
    auto texture = cache.TextureAt("streaming/picture.png", error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->name(), "picture");
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_EQ(texture->hasPixels(), drawing);
    EXPECT_EQ(cache.TextureAt("streaming/not-a-png.png", error), nullptr) << "drawing " << drawing;
    EXPECT_NE(error.find("not-a-png"), std::string::npos) << error;
  }
}

}  // namespace
