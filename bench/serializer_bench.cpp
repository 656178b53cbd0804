// The save record to its stored text and back (what a Save and a Load pay for the text), against the same
// round trip through a serializer built on pugixml's document model. Both write the same bytes and accept
// the same texts. Figures: docs/PERFORMANCE.md.
#include <benchmark/benchmark.h>

#include "bench/played_record.h"
#include "bench/reference_serializer.h"
#include "core/helper.h"

namespace {

template <typename Serialize, typename Deserialize>
void RoundTrip(benchmark::State& run, Serialize serialize, Deserialize deserialize) {
  SaveState state = PlayedRecord();
  for (auto _ : run) {
    ++state.gold;  // a changed record every time
    const std::string text = serialize(state);
    benchmark::DoNotOptimize(deserialize(text));
  }
}

void BM_StoredFormRoundTrip(benchmark::State& run) { RoundTrip(run, Helper::Serialize, Helper::Deserialize); }
BENCHMARK(BM_StoredFormRoundTrip);

void BM_ReferenceRoundTrip(benchmark::State& run) {
  RoundTrip(run, reference::Serialize, reference::Deserialize);
}
BENCHMARK(BM_ReferenceRoundTrip);

// A text the short road does not take (children reordered, a comment): the general reader alone.
void BM_DeserializeOtherLayout(benchmark::State& run) {
  std::string text = Helper::Serialize(PlayedRecord());
  text.insert(text.find("<gold>"), "<!-- moved -->\n  <soundLevel>0.5</soundLevel>");
  for (auto _ : run) benchmark::DoNotOptimize(Helper::Deserialize(text));
}
BENCHMARK(BM_DeserializeOtherLayout);

}  // namespace

BENCHMARK_MAIN();
