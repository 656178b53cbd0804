// Cost of turning the save record into its stored text and back; every Save pays the first, Load the second.
#include <benchmark/benchmark.h>

#include "bench/played_record.h"
#include "core/helper.h"

namespace {

void BM_Serialize(benchmark::State& run) {
  const SaveState state = PlayedRecord();
  for (auto _ : run) {
    benchmark::DoNotOptimize(Helper::Serialize(state));
  }
}
BENCHMARK(BM_Serialize);

void BM_Deserialize(benchmark::State& run) {
  const std::string text = Helper::Serialize(PlayedRecord());
  for (auto _ : run) {
    benchmark::DoNotOptimize(Helper::Deserialize(text));
  }
}
BENCHMARK(BM_Deserialize);

}  // namespace

BENCHMARK_MAIN();
