// What a Save costs end to end (record to text, durable store write) against the disk's own limit: the same
// bytes written in place and synced, in the same folder. Also UnlockAllLevels, sixteen saves in a row.
// Folder: $TMPDIR or /tmp.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/interleaved.h"
#include "bench/played_record.h"
#include "core/helper.h"
#include "core/save_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;

// An engine whose preference store lives in a fresh folder, with a save manager on it.
class Bench {
 public:
  Bench() {
    engine::Log::SetEchoToStderr(false);
    std::string pattern = (fs::temp_directory_path() / "core_bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
    engine::EngineOptions options;
    options.dataDir = folder_;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    manager_ = engine_->CreateGameObject("SaveManager").AddComponent<SaveManager>();
    manager_->state = PlayedRecord();
  }
  ~Bench() {
    manager_ = nullptr;
    engine_.reset();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }
  SaveManager& manager() { return *manager_; }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
  std::unique_ptr<engine::Engine> engine_;
  SaveManager* manager_ = nullptr;
};

void BM_Save(benchmark::State& state) {
  Bench bench;
  std::int32_t gold = bench.manager().state.gold;
  for (auto _ : state) {
    bench.manager().state.gold = ++gold;  // a changed record every time
    bench.manager().Save();
  }
}
BENCHMARK(BM_Save)->UseRealTime();

// The limit: the bytes Save stores, rewritten in place and synced.
void BM_RawWriteFsync(benchmark::State& state) {
  Bench bench;
  std::string text = Helper::Serialize(bench.manager().state);
  const int fd = ::open((bench.folder() / "raw").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  std::int64_t i = 0;
  for (auto _ : state) {
    text[text.size() / 2] = static_cast<char>('0' + i++ % 10);
    if (::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
    }
  }
  ::close(fd);
}
BENCHMARK(BM_RawWriteFsync)->UseRealTime();

// Save and the raw write taking turns in one loop: the ratio the goal is set on, measured in one run.
void BM_SaveAgainstRawWrite(benchmark::State& state) {
  Bench bench;
  SaveManager& manager = bench.manager();
  const std::int32_t gold = manager.state.gold;
  bench::InterleaveWithRawWrite(state, bench.folder(), Helper::Serialize(manager.state), [&](std::int64_t i) {
    manager.state.gold = gold + static_cast<std::int32_t>(i % 1000000);
    manager.Save();
  });
}
BENCHMARK(BM_SaveAgainstRawWrite)->UseRealTime();

void BM_UnlockAllLevels(benchmark::State& state) {
  Bench bench;
  std::int32_t gold = 0;
  for (auto _ : state) {
    bench.manager().state.levelUnlocked = 0;
    bench.manager().state.gold = ++gold;
    bench.manager().UnlockAllLevels();
  }
}
BENCHMARK(BM_UnlockAllLevels)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
