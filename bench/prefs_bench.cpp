// Cost of a durable preference write against the disk's own limit (write + fsync of the same bytes in the
// same folder), the journal settings we chose between, and the cached read and open paths. Folder: $TMPDIR or
// /tmp.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/interleaved.h"
#include "platform/engine/preferences.h"

namespace {

namespace fs = std::filesystem;

// About the size of the stored save record.
constexpr size_t kValueBytes = 600;

// A fresh folder per benchmark, removed afterwards.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "prefs_bench.XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      path_ = pattern;
    }
  }
  ~Folder() {
    std::error_code ec;
    if (!path_.empty()) {
      fs::remove_all(path_, ec);
    }
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Differs each iteration, so no layer can skip an unchanged write.
void Touch(std::string& value, int64_t i) { value[i % value.size()] = char('a' + i % 26); }

void BM_PrefsSetString(benchmark::State& state) {
  Folder folder;
  auto prefs = engine::Preferences::Open(folder.path() / "prefs.db");
  std::string value(kValueBytes, 'x');
  int64_t i = 0;
  for (auto _ : state) {
    Touch(value, i++);
    prefs->SetString("save", value);
  }
}
BENCHMARK(BM_PrefsSetString)->UseRealTime();

// SetString and the raw write taking turns in one loop, so both meet the same disk.
void BM_PrefsAgainstRawWrite(benchmark::State& state) {
  Folder folder;
  auto prefs = engine::Preferences::Open(folder.path() / "prefs.db");
  std::string value(kValueBytes, 'x');
  bench::InterleaveWithRawWrite(state, folder.path(), value, [&](int64_t i) {
    Touch(value, i);
    prefs->SetString("save", value);
  });
}
BENCHMARK(BM_PrefsAgainstRawWrite)->UseRealTime();

// Sessions of 50 writes, the store closed and opened again between them, as the game uses it: every session
// starts on a fresh WAL, reserved or not. The reopen falls in one write out of 50, which the median leaves
// out.
void BM_PrefsSessionsAgainstRawWrite(benchmark::State& state, bool reserveWal) {
  Folder folder;
  const fs::path file = folder.path() / "prefs.db";
  engine::Preferences::OpenOptions options;
  options.reserveWal = reserveWal;
  auto prefs = engine::Preferences::Open(file, options);
  std::string value(kValueBytes, 'x');
  prefs->SetString("save", value);
  bench::InterleaveWithRawWrite(state, folder.path(), value, [&](int64_t i) {
    if (i % 50 == 0) {
      prefs.reset();
      prefs = engine::Preferences::Open(file, options);
    }
    Touch(value, i);
    prefs->SetString("save", value);
  });
}
BENCHMARK_CAPTURE(BM_PrefsSessionsAgainstRawWrite, reserved_wal, true)->UseRealTime();
BENCHMARK_CAPTURE(BM_PrefsSessionsAgainstRawWrite, growing_wal, false)->UseRealTime();

// Not our layers: SQLite's WAL commit pattern written by hand (a 24-byte frame header and a 1 KiB page, one
// frame after the other through 100 frames of a file already that long, then fdatasync), to tell the cost of
// that pattern from the cost of SQLite's work around it.
void BM_WalPatternAgainstRawWrite(benchmark::State& state) {
  Folder folder;
  const int fd = ::open((folder.path() / "pattern").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  constexpr size_t kPage = 1024, kFrame = kPage + 24, kFrames = 100;
  const std::string zeros(32 + kFrames * kFrame, '\0');
  if (::pwrite(fd, zeros.data(), zeros.size(), 0) != ssize_t(zeros.size()) || ::fsync(fd) != 0) {
    state.SkipWithError("cannot reserve the file");
  }
  std::string page(kPage, 'x');
  bench::InterleaveWithRawWrite(state, folder.path(), std::string(kValueBytes, 'x'), [&](int64_t i) {
    Touch(page, i);
    const off_t frame = static_cast<off_t>(32 + (i % kFrames) * kFrame);
    if (::pwrite(fd, page.data(), 24, frame) != 24 ||
        ::pwrite(fd, page.data(), kPage, frame + 24) != ssize_t(kPage) || ::fdatasync(fd) != 0) {
      state.SkipWithError("write failed");
    }
  });
  ::close(fd);
}
BENCHMARK(BM_WalPatternAgainstRawWrite)->UseRealTime();

// The physical limit: the same bytes rewritten in place and synced.
void BM_RawOverwriteFsync(benchmark::State& state) {
  Folder folder;
  const int fd = ::open((folder.path() / "raw").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  std::string value(kValueBytes, 'x');
  int64_t i = 0;
  for (auto _ : state) {
    Touch(value, i++);
    if (::pwrite(fd, value.data(), value.size(), 0) != ssize_t(value.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
    }
  }
  ::close(fd);
}
BENCHMARK(BM_RawOverwriteFsync)->UseRealTime();

// Closer to what a journal does: append, so the file's size changes too.
void BM_RawAppendFsync(benchmark::State& state) {
  Folder folder;
  const int fd = ::open((folder.path() / "raw").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  std::string value(kValueBytes, 'x');
  int64_t i = 0;
  for (auto _ : state) {
    Touch(value, i++);
    if (::write(fd, value.data(), value.size()) != ssize_t(value.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
    }
  }
  ::close(fd);
}
BENCHMARK(BM_RawAppendFsync)->UseRealTime();

// The same upsert on plain SQLite under each setting considered, each taking turns with the raw write; only
// the durable ones qualify. 1 KiB pages throughout, as the store uses.
void BM_SqliteJournal(benchmark::State& state, const char* pragmas) {
  Folder folder;
  sqlite3* db = nullptr;
  sqlite3_open((folder.path() / "j.db").c_str(), &db);
  sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
  sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE p(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO p VALUES('save', ?1)", -1, &upsert, nullptr);
  std::string value(kValueBytes, 'x');
  bench::InterleaveWithRawWrite(state, folder.path(), value, [&](int64_t i) {
    Touch(value, i);
    sqlite3_bind_blob(upsert, 1, value.data(), int(value.size()), SQLITE_STATIC);
    if (sqlite3_step(upsert) != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_reset(upsert);
  });
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
// What the store used before: shared locking (six lock calls a commit), a checkpoint every 1000 frames.
BENCHMARK_CAPTURE(BM_SqliteJournal, wal_full, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL")
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqliteJournal, wal_full_exclusive,
                  "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL")
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqliteJournal, wal_full_exclusive_checkpoint100,
                  "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                  "PRAGMA wal_autocheckpoint=100")
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqliteJournal, delete_full, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL")
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SqliteJournal, truncate_full, "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL")
    ->UseRealTime();
// Not durable at return (the last commits can be lost to a power cut): shown for scale only.
BENCHMARK_CAPTURE(BM_SqliteJournal, wal_normal_not_durable,
                  "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL")
    ->UseRealTime();

// A store like the game's: the save record and a few dozen small settings.
void FillLikeGame(engine::Preferences& prefs) {
  prefs.SetString("save", std::string(kValueBytes, 'x'));
  for (int i = 0; i < 30; ++i) {
    prefs.SetInt("setting" + std::to_string(i), i);
  }
}

// Start-up cost: open, integrity check, load into memory, close.
void BM_PrefsOpen(benchmark::State& state) {
  Folder folder;
  const fs::path file = folder.path() / "prefs.db";
  FillLikeGame(*engine::Preferences::Open(file));
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::Preferences::Open(file));
  }
}
BENCHMARK(BM_PrefsOpen)->UseRealTime();

void BM_PrefsGetString(benchmark::State& state) {
  Folder folder;
  auto prefs = engine::Preferences::Open(folder.path() / "prefs.db");
  FillLikeGame(*prefs);
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs->GetString("save"));
  }
}
BENCHMARK(BM_PrefsGetString);

}  // namespace

BENCHMARK_MAIN();
