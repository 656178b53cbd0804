// Cost of turning the save record into its stored text and back; every Save pays the first, Load the second.
#include <benchmark/benchmark.h>

#include "core/helper.h"

namespace {

SaveState PlayedRecord() {
  SaveState state;
  state.gold = 123400;
  state.levelUnlocked = 0xFFFF;
  state.weaponOwned = 0x1F;
  state.currentWeapon = 4;
  state.currentMap = 2;
  state.mouseSensitivity = 3.7f;
  state.currentLevel = 11;
  state.oneTime = false;
  state.quality = 2.4f;
  state.musicLevel = 0.35f;
  state.soundLevel = 0.8f;
  return state;
}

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
