// Whole frames in a real 1280x720 window (vsync off): the main menu; the lit yard of the window test with
// 10 soldiers at each quality level; a canvas of N labelled buttons, whose draw calls must not grow with N.
// Counters: fps, the share of a frame spent drawing (the backend's Present: GL calls and the buffer swap;
// the rest is game logic, physics and building the draw list) and draw calls per frame. Run under Xvfb;
// figures and the command: docs/PERFORMANCE.md.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/game.h"
#include "app/game_types.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics_system.h"
#include "tests/backend/window_arena.h"

namespace {

std::unique_ptr<backend::sdl::SdlBackend> OpenWindow(benchmark::State& state) {
  backend::WindowOptions options;
  options.vsync = false;
  std::string error;
  auto window = backend::sdl::SdlBackend::Create(options, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
  } else {
    state.SetLabel(window->glDescription());
  }
  return window;
}

// Frames until the timing loop ends, with the counters.
void Measure(benchmark::State& state, engine::Engine& engine, backend::sdl::SdlBackend& window) {
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);  // warm: textures, glyphs, first loads
  double total = 0, drawing = 0;
  int64_t frames = 0, calls = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    drawing += window.lastPresentSeconds();
    calls += window.lastDrawCalls();
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["draw_share"] = total > 0 ? drawing / total : 0;
  state.counters["draw_calls"] = frames > 0 ? static_cast<double>(calls) / static_cast<double>(frames) : 0;
}

void BM_MainMenu(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  auto window = OpenWindow(state);
  if (!window) return;
  backend::sdl::SdlBackend& view = *window;
  app::Options options;
  options.dataDir = std::filesystem::temp_directory_path() / "dossier-window-bench";
  std::string error;
  auto game = app::Game::Create(options, error, std::move(window));
  if (!game) return state.SkipWithError(error.c_str());
  game->OpenStartupScene();
  auto& engine = game->engine();
  for (int i = 0; i < 3000 && engine.scenes().GetActiveScene().name != "MainMenu"; ++i)
    engine.Frame(1.0 / 60);
  Measure(state, engine, view);
}
BENCHMARK(BM_MainMenu)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// A bare engine over the real assets with the game's types and physics, showing one fixture scene.
struct World {
  explicit World(std::unique_ptr<backend::sdl::SdlBackend> w) : window(w.get()) {
    engine::EngineOptions options;
    options.backend = std::move(w);
    engine = std::make_unique<engine::Engine>(std::move(options));
    app::RegisterGameTypes(engine->registry());
    physics = std::make_unique<physics::PhysicsSystem>(*engine);
  }
  ~World() {
    physics.reset();
    engine.reset();
  }
  bool Show(const std::string& json) {
    engine->scenes().AddSceneText("Bench", json);
    return engine->scenes().LoadNow("Bench");
  }
  backend::sdl::SdlBackend* window;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<physics::PhysicsSystem> physics;
};

void BM_Yard(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  auto window = OpenWindow(state);
  if (!window) return;
  World world(std::move(window));
  if (!world.Show(backendtest::WindowArena(10))) return state.SkipWithError("the yard does not load");
  world.engine->application().SetQualityLevel(static_cast<int>(state.range(0)));
  Measure(state, *world.engine, *world.window);
}
BENCHMARK(BM_Yard)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

void BM_UiButtons(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  auto window = OpenWindow(state);
  if (!window) return;
  World world(std::move(window));
  std::string buttons;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const int x = 20 + static_cast<int>(i % 12) * 104, y = 20 + static_cast<int>(i / 12) * 44;
    buttons += std::string(i == 0 ? "" : ",") + R"({"name": "B)" + std::to_string(i) + R"(", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [)" +
               std::to_string(x) + "," + std::to_string(y) + R"(], "sizeDelta": [100, 40]},
      {"type": "Image", "color": [0.2, 0.3, 0.5, 1]}, {"type": "Button"}],
      "children": [{"name": "L", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "按钮 )" +
               std::to_string(i) + R"(", "fontSize": 20, "color": [1, 1, 1, 1]}]}]})";
  }
  if (!world.Show(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                  buttons + "]}]}")) {
    return state.SkipWithError("the canvas does not load");
  }
  Measure(state, *world.engine, *world.window);
}
BENCHMARK(BM_UiButtons)
    ->ArgName("buttons")
    ->Arg(10)
    ->Arg(100)
    ->Arg(190)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
