// Cost of one engine frame on the null backend: an empty frame (the fixed cost every frame pays), and frames
// with many objects of two components each, one of them with an Update. Figures: docs/PERFORMANCE.md.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

constexpr double kDt = 1.0 / 60;  // the headless runner's default: 0.83 fixed steps a frame

class Mover : public engine::Component {
 public:
  void Update() override { transform().localPosition.x += engine().time().deltaTime(); }
};

// State only, as most of a scene's components are.
class Marker : public engine::Component {
 public:
  int value = 0;
};

void BM_EmptyFrame(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  for (auto _ : state) engine.Frame(kDt);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithObjects(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  engine.registry().Register<Mover>("Mover");
  engine.registry().Register<Marker>("Marker");
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto& object = engine.CreateGameObject("Object" + std::to_string(i));
    object.AddComponent<Mover>();
    object.AddComponent<Marker>();
  }
  engine.Frame(kDt);  // Start
  for (auto _ : state) engine.Frame(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
