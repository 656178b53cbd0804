// Preference store: typed values, reopening, damaged files moved aside (and only those), read-only media,
// failed writes, the fall-back to memory, and a child process killed mid-write 200 times with every key
// still whole.
#include "platform/engine/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "tests/engine/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Preferences;

// Gives the raw bytes without newline translation. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, so the bytes are flushed and the file closed
// when the statement ends; the parent folder must already exist.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// An empty list gives an empty string, which the tests compare against to show that nothing was
// logged.
std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) {
    all += line + "\n";
  }
  return all;
}

// Gives each test its own temporary folder. The store sits in a data subfolder that is not created
// here: either Preferences::Open makes it or the test does so before writing files by hand.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    Log::Clear();
    // mkdtemp replaces the X characters in place, so the path must be a writable string, and it is
    // the real folder name only after the call.
    std::string pattern = (fs::temp_directory_path() / "prefs_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary folder";
    dir_ = pattern;
    file_ = dir_ / "data" / "prefs.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Everything in the store's folder other than the store itself and its companions.
  std::vector<fs::path> Others() const {
    std::vector<fs::path> others;
    // Throws if the data folder does not exist, so call this only after a store or the test has
    // created it.
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name != "prefs.db" && name != "prefs.db-wal" && name != "prefs.db-shm") {
        others.push_back(entry.path());
      }
    }
    // A name sorts before longer names that begin with it, so a file moved aside comes before its
    // own -wal and -shm companions and is found at the front.
    std::sort(others.begin(), others.end());
    return others;
  }

  fs::path dir_;
  fs::path file_;
};

// What every getter answers for one key, with defaults no test stores.
struct Reads {
  bool has;
  std::string text;
  int32_t number;
  uint32_t floatBits;  // bits, so NaN and -0 compare exactly
  bool operator==(const Reads&) const = default;
};

const std::string kNoText = "<default>";
constexpr int32_t kNoInt = -7;
constexpr float kNoFloat = -7.5f;

// Asks all the getters whatever type was stored, so one comparison checks both the right answer
// and the defaults of the other types. After SetInt("volume", 3) the result is true, "<default>",
// 3 and the bits of -7.5.
Reads Read(const Preferences& prefs, const std::string& key) {
  return {prefs.HasKey(key), prefs.GetString(key, kNoText), prefs.GetInt(key, kNoInt),
          std::bit_cast<uint32_t>(prefs.GetFloat(key, kNoFloat))};
}

std::ostream& operator<<(std::ostream& out, const Reads& r) {
  // Shows at most 40 bytes of text, so that a failed comparison of the 100 KB value stays
  // readable.
  return out << "{has " << r.has << ", text " << r.text.substr(0, 40) << (r.text.size() > 40 ? "..." : "")
             << ", int " << r.number << ", float " << std::bit_cast<float>(r.floatBits) << "}";
}

// These three build the expected reads for a key holding one type: the other two getters must
// answer with their defaults.
Reads Text(std::string text) { return {true, std::move(text), kNoInt, std::bit_cast<uint32_t>(kNoFloat)}; }
Reads Int(int32_t number) { return {true, kNoText, number, std::bit_cast<uint32_t>(kNoFloat)}; }
Reads Float(float value) { return {true, kNoText, kNoInt, std::bit_cast<uint32_t>(value)}; }
const Reads kAbsent{false, kNoText, kNoInt, std::bit_cast<uint32_t>(kNoFloat)};

TEST_F(PreferencesTest, TypedValuesSurviveReopenAndOtherTypesReadAsDefault) {
  const std::string big(size_t{100} * 1024, 'x');
  // If the key were pasted into an SQL statement, its quote would end the literal and the rest
  // would run as a command. It has to come back as an ordinary key.
  const std::string hostileKey = "k'); DROP TABLE preferences; --";
  struct Step {
    const char* what;
    std::function<void(Preferences&)> act;
    std::string key;
    Reads expected;
  };
  // The steps run in order on one store and build on each other: "gold" is an int before it
  // becomes text, and "debt" is deleted before it is set again.
  const std::vector<Step> steps = {
      {"utf-8 text", [](auto& p) { p.SetString("名字", "玩家一号"); }, "名字", Text("玩家一号")},
      {"empty text", [](auto& p) { p.SetString("empty", ""); }, "empty", Text("")},
      {"empty key", [](auto& p) { p.SetString("", "v"); }, "", Text("v")},
      {"100 KB text", [&](auto& p) { p.SetString("big", big); }, "big", Text(big)},
      {"key like SQL", [&](auto& p) { p.SetString(hostileKey, "safe"); }, hostileKey, Text("safe")},
      {"int max", [](auto& p) { p.SetInt("gold", std::numeric_limits<int32_t>::max()); }, "gold",
       Int(std::numeric_limits<int32_t>::max())},
      {"int min", [](auto& p) { p.SetInt("debt", std::numeric_limits<int32_t>::min()); }, "debt",
       Int(std::numeric_limits<int32_t>::min())},
      {"float", [](auto& p) { p.SetFloat("volume", 0.7f); }, "volume", Float(0.7f)},
      {"float -0", [](auto& p) { p.SetFloat("zero", -0.0f); }, "zero", Float(-0.0f)},
      {"float NaN", [](auto& p) { p.SetFloat("nan", std::nanf("")); }, "nan", Float(std::nanf(""))},
      {"float inf", [](auto& p) { p.SetFloat("inf", INFINITY); }, "inf", Float(INFINITY)},
      {"text over int", [](auto& p) { p.SetString("gold", "12"); }, "gold", Text("12")},
      {"int over float", [](auto& p) { p.SetInt("volume", 3); }, "volume", Int(3)},
      {"delete", [](auto& p) { p.DeleteKey("debt"); }, "debt", kAbsent},
      {"delete absent", [](auto& p) { p.DeleteKey("never"); }, "never", kAbsent},
      {"set after delete", [](auto& p) { p.SetInt("debt", 7); }, "debt", Int(7)},
      {"float 0 over -0", [](auto& p) { p.SetFloat("zero", 0.0f); }, "zero", Float(0.0f)},
      {"untouched", [](auto&) {}, "名字", Text("玩家一号")},
  };
  std::vector<std::string> keys;
  {
    auto prefs = Preferences::Open(file_);
    ASSERT_NE(prefs, nullptr) << Join(Log::TakeTexts());
    EXPECT_EQ(prefs->file(), file_);
    for (const auto& step : steps) {
      step.act(*prefs);
      EXPECT_EQ(Read(*prefs, step.key), step.expected) << step.what;
      // A key used by several steps is listed several times, which only repeats the later absence
      // checks.
      keys.push_back(step.key);
    }
  }
  {
    // The first store was closed at the end of its block, so these values come from the file and
    // not from memory.
    auto prefs = Preferences::Open(file_);
    ASSERT_NE(prefs, nullptr);
    // Later steps overwrite earlier ones, leaving the final value per key: "gold" is expected as
    // the text 12, not as the largest int.
    std::map<std::string, Reads> last;
    for (const auto& step : steps) {
      last[step.key] = step.expected;
    }
    for (const auto& [key, expected] : last) {
      EXPECT_EQ(Read(*prefs, key), expected) << "after reopen: " << key;
    }
    prefs->DeleteAll();
    for (const auto& key : keys) {
      EXPECT_EQ(Read(*prefs, key), kAbsent) << "after DeleteAll: " << key;
    }
  }
  auto prefs = Preferences::Open(file_);
  ASSERT_NE(prefs, nullptr);
  for (const auto& key : keys) {
    EXPECT_EQ(Read(*prefs, key), kAbsent) << "DeleteAll after reopen: " << key;
  }
  // Covers all three openings, since the log was last emptied in SetUp.
  EXPECT_EQ(Join(Log::TakeTexts()), "") << "a healthy store logs nothing";
  EXPECT_TRUE(Others().empty()) << "nothing was moved aside";
}

// A real store's file, several pages long and fully checkpointed into the main file.
std::string RealDatabase(const fs::path& file) {
  {
    auto prefs = Preferences::Open(file);
    for (int i = 0; i < 8; ++i) {
      prefs->SetString("save" + std::to_string(i), std::string(60000, char('a' + i)));
    }
  }
  // Read only after the block above has closed the store, because until then part of the data may
  // still be in the WAL file.
  std::string bytes = ReadBytes(file);
  fs::remove(file);
  return bytes;
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideWithItsCompanionsAndStoreStartsEmpty) {
  // A fixed seed gives the same noise in each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(16384, '\0');
  for (auto& byte : noise) {
    byte = char(random());
  }
  fs::create_directories(file_.parent_path());
  const std::string real = RealDatabase(dir_ / "real.db");
  // Guards the truncated case: half of this size is still more than 50000 bytes, so the cut file
  // keeps a valid beginning and lacks its later pages.
  ASSERT_GT(real.size(), 100000u);
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // companion suffix -> bytes
  };
  const Case cases[] = {
      {"random bytes with a stray WAL", {{"", noise}, {"-wal", noise.substr(0, 5000)}}},
      {"truncated real database", {{"", real.substr(0, real.size() / 2)}}},
      {"text file", {{"", "volume=0.7\ngold=12\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, including its file moved aside, so that Others finds
    // only the files of this case.
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      fs::remove_all(entry.path());
    }
    for (const auto& [suffix, bytes] : c.files) {
      WriteBytes(file_.string() + suffix, bytes);
    }

    auto prefs = Preferences::Open(file_);
    ASSERT_NE(prefs, nullptr) << Join(Log::TakeTexts());
    const auto others = Others();
    ASSERT_FALSE(others.empty()) << "the damaged file is kept";
    // The sorted list puts the moved main file first; the names of its companions are this path
    // plus their suffix.
    const fs::path& aside = others.front();
    for (const auto& other : others) {
      // rfind with position 0 matches only at the start, so this asks whether the name begins with
      // the moved file's path.
      EXPECT_EQ(other.string().rfind(aside.string(), 0), 0u)
          << "only the file and its companions move: " << other;
    }
    for (const auto& [suffix, bytes] : c.files) {
      EXPECT_EQ(ReadBytes(aside.string() + suffix), bytes) << "moved with its original bytes: " << suffix;
    }
    const auto log = Log::TakeTexts();
    // One line has to tell the whole story, naming both the original path and the place where the
    // file is now.
    ASSERT_EQ(log.size(), 1u) << Join(log);
    EXPECT_NE(log[0].find(file_.string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(aside.string()), std::string::npos) << log[0];

    // The truncated database was made with a key save0, so its absence shows that nothing was
    // carried over into the new store.
    EXPECT_FALSE(prefs->HasKey("save0")) << "the store starts empty";
    prefs->SetInt("gold", 12);
    // Closes the store before the next Open. Assigning directly would open the file a second time
    // while the first store still held it.
    prefs.reset();
    prefs = Preferences::Open(file_);
    EXPECT_EQ(prefs->GetInt("gold"), 12) << "the fresh store works and survives reopening";
    EXPECT_EQ(Join(Log::TakeTexts()), "") << "the fresh store is not moved aside again";
  }
}

TEST_F(PreferencesTest, RepeatedDamageKeepsEveryCopy) {
  fs::create_directories(file_.parent_path());
  for (const char* text : {"first", "second", "third"}) {
    // Overwrites the fresh store that the previous round left under this name, so each Open meets
    // a damaged file again.
    WriteBytes(file_, text);
    ASSERT_NE(Preferences::Open(file_), nullptr);
  }
  // Compares contents instead of names, so the test does not depend on how the moved files are
  // named. A copy that overwrote another would leave fewer than three entries.
  std::set<std::string> kept;
  for (const auto& other : Others()) {
    kept.insert(ReadBytes(other));
  }
  EXPECT_EQ(kept, (std::set<std::string>{"first", "second", "third"})) << "no copy overwrites another";
}

TEST_F(PreferencesTest, StoreLockedByAnotherRunIsNotTakenForDamage) {
  {
    auto prefs = Preferences::Open(file_);
    ASSERT_NE(prefs, nullptr);
    prefs->SetString("save", "progress");
  }
  // A second connection in this process stands in for the other run, as SQLite's locks also hold
  // between connections of one process.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode is what
  // keeps them out altogether.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  Log::Clear();
  EXPECT_EQ(Preferences::Open(file_), nullptr) << "a busy store cannot be used now";
  EXPECT_TRUE(Others().empty()) << "nothing was moved aside";
  auto lines = Log::TakeTexts();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("in use by another process"), std::string::npos) << lines.back();
  sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  // With exclusive locking the file lock outlasts COMMIT and goes only when the connection closes,
  // so this has to come before the store is opened again.
  sqlite3_close(other);
  auto again = Preferences::Open(file_);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetString("save"), "progress") << "the player's data is still where it was";
}

TEST_F(PreferencesTest, UncreatableFileGivesNullAndLogsError) {
  // A path below a plain file cannot be created even by root, so this failure does not depend on
  // permissions.
  WriteBytes(dir_ / "plain", "a file where a folder should be");
  EXPECT_EQ(Preferences::Open(dir_ / "plain" / "prefs.db"), nullptr);
  const auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
  EXPECT_TRUE(fs::exists(dir_ / "plain")) << "nothing was moved or deleted";
}

// An SQLite VFS over the machine's own that behaves like another medium. Tests run as root, which ignores
// file permissions, so a read-only medium cannot be made with chmod.
class MediumVfs {
 public:
  enum class Fault {
    ReadOnly,      // existing files open for reading only; nothing can be created or deleted
    FailingReads,  // every read is an I/O error, as from a bad sector
  };
  MediumVfs(const char* name, Fault fault) : real_(sqlite3_vfs_find(nullptr)), fault_(fault) {
    // Copied before the overrides so that they are not undone. The copy also brings the real file
    // structure size, which SQLite needs to reserve enough memory for the file that the real open
    // fills in.
    vfs_ = *real_;
    vfs_.zName = name;
    vfs_.pAppData = this;
    vfs_.xOpen = &OpenFile;
    vfs_.xDelete = &DeleteFile;
    // The 0 keeps it from becoming the default, so only a store that asks for this name gets the
    // faults.
    sqlite3_vfs_register(&vfs_, 0);
  }
  ~MediumVfs() { sqlite3_vfs_unregister(&vfs_); }
  MediumVfs(const MediumVfs&) = delete;
  MediumVfs& operator=(const MediumVfs&) = delete;

 private:
  static MediumVfs& Self(sqlite3_vfs* vfs) { return *static_cast<MediumVfs*>(vfs->pAppData); }

  static int OpenFile(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    MediumVfs& self = Self(vfs);
    sqlite3_vfs* real = self.real_;
    // SQLite passes a null name for temporary files. Those are let through, as they are not part
    // of the medium.
    if (self.fault_ == Fault::ReadOnly && name != nullptr) {
      int exists = 0;
      if (real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK || !exists) {
        // SQLite calls xClose on a file whose methods are set, even when opening failed, so they
        // are cleared for a file that was never opened.
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
      }
      // A request to read, write and create becomes a plain read-only open, so writes are refused
      // by the system underneath.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    // The real VFS is passed, not the wrapper, because the wrapper's pAppData points to this
    // object and not to the data the real open expects there.
    const int rc = real->xOpen(real, name, file, flags, outFlags);
    if (rc == SQLITE_OK && self.fault_ == Fault::FailingReads && file->pMethods != nullptr) {
      // The method table belongs to the real VFS and is const, so a copy is changed and the file
      // pointed at it. Only reads fail; closing and locking work as usual.
      self.methods_ = *file->pMethods;
      self.methods_.xRead = [](sqlite3_file*, void*, int, sqlite3_int64) { return SQLITE_IOERR_READ; };
      file->pMethods = &self.methods_;
    }
    return rc;
  }

  static int DeleteFile(sqlite3_vfs* vfs, const char* name, int syncDir) {
    MediumVfs& self = Self(vfs);
    if (self.fault_ == Fault::ReadOnly) return SQLITE_IOERR_DELETE;
    return self.real_->xDelete(self.real_, name, syncDir);
  }

  sqlite3_vfs* real_;
  Fault fault_;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

Preferences::OpenOptions Through(const char* vfs) {
  Preferences::OpenOptions options;
  options.vfs = vfs;
  return options;
}

TEST_F(PreferencesTest, ReadOnlyStoreIsReadAndKeepsChangesForTheRunOnly) {
  {
    auto prefs = Preferences::Open(file_);
    ASSERT_NE(prefs, nullptr);
    prefs->SetString("save", "progress");
    prefs->SetInt("HasBeenShowChestPanel", 1);
  }
  // Taken while no store is open, as the reference for the later check that the read-only run left
  // the file untouched.
  const std::string bytes = ReadBytes(file_);
  // Declared outside the block below, so the store using it closes before it is unregistered.
  MediumVfs medium("read-only-medium", MediumVfs::Fault::ReadOnly);
  Log::Clear();
  {
    auto prefs = Preferences::Open(file_, Through("read-only-medium"));
    ASSERT_NE(prefs, nullptr) << Join(Log::TakeTexts());
    EXPECT_EQ(prefs->backing(), Preferences::Backing::ReadOnly);
    EXPECT_EQ(prefs->GetString("save"), "progress") << "the player's progress is read";
    EXPECT_EQ(prefs->GetInt("HasBeenShowChestPanel"), 1);
    EXPECT_TRUE(Others().empty()) << "nothing was moved aside";
    EXPECT_EQ(Join(Log::TakeTexts()), "") << "opening a readable store logs nothing";

    struct Write {
      const char* what;
      std::function<bool(Preferences&)> act;
      Reads after;
    };
    const Write writes[] = {
        {"set", [](auto& p) { return p.SetString("save", "newer"); }, Text("newer")},
        {"set again", [](auto& p) { return p.SetString("save", "newest"); }, Text("newest")},
        {"delete", [](auto& p) { return p.DeleteKey("save"); }, kAbsent},
        {"set after delete", [](auto& p) { return p.SetFloat("save", 0.5f); }, Float(0.5f)},
        {"delete all", [](auto& p) { return p.DeleteAll(); }, kAbsent},
    };
    // Each write builds on the one before. The return value tells about the file and the read
    // tells about this run, so false together with the new value is the expected pair.
    for (const auto& write : writes) {
      EXPECT_FALSE(write.act(*prefs)) << write.what << ": not kept in the file, and says so";
      EXPECT_EQ(Read(*prefs, "save"), write.after) << write.what << ": this run sees its own change";
    }
    const auto lines = Log::TakeTexts();
    // Five writes went unsaved, but only the first may be reported, or a game that saves often
    // would flood the log.
    ASSERT_EQ(lines.size(), 1u) << "reported once: " << Join(lines);
    EXPECT_NE(lines[0].find("read-only"), std::string::npos) << lines[0];
  }
  EXPECT_EQ(ReadBytes(file_), bytes) << "the file is exactly as it was";
  auto writable = Preferences::Open(file_);
  ASSERT_NE(writable, nullptr);
  EXPECT_EQ(writable->GetString("save"), "progress") << "once writable again, the store works as before";
}

TEST_F(PreferencesTest, OnlyDamageMovesAFileAside) {
  {
    auto prefs = Preferences::Open(file_);
    ASSERT_NE(prefs, nullptr);
    prefs->SetString("save", "progress");
  }
  const std::string bytes = ReadBytes(file_);
  {
    // The file is sound and only reading it fails, so moving it aside here would take away good
    // data because of a passing fault.
    MediumVfs failing("failing-reads", MediumVfs::Fault::FailingReads);
    Log::Clear();
    EXPECT_EQ(Preferences::Open(file_, Through("failing-reads")), nullptr) << "a file that cannot be read";
    const auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << lines[0].text;
    EXPECT_NE(lines[0].text.find(file_.string()), std::string::npos) << lines[0].text;
  }
  EXPECT_TRUE(Others().empty()) << "an I/O error is no damage: nothing was moved aside";
  EXPECT_EQ(ReadBytes(file_), bytes);
  auto prefs = Preferences::Open(file_);
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->GetString("save"), "progress");
}

// Points TMPDIR somewhere for one scope.
class ScopedTmpdir {
 public:
  explicit ScopedTmpdir(const fs::path& folder) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv.
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~ScopedTmpdir() {
    if (saved_) {
      setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(PreferencesTest, RunFallsBackToScratchThenToMemoryAndSaysSoOnce) {
  WriteBytes(dir_ / "plain", "a file where a folder should be");
  const fs::path goodData = dir_ / "data";
  const fs::path badData = dir_ / "plain" / "data";
  const fs::path goodTemp = dir_;
  const fs::path noFolder = dir_ / "no such folder";
  // The field scratch says whether a scratch folder is handed back, and lines is how many log
  // lines opening may write.
  struct Case {
    const char* what;
    fs::path data, temp;
    Preferences::Backing backing;
    bool scratch;
    size_t lines;
  };
  // An empty data path goes to scratch silently, since nothing failed, while an unusable one is
  // reported. When both places fail there is still one line, not one for each.
  const Case cases[] = {
      {"data folder", goodData, noFolder, Preferences::Backing::File, false, 0},
      {"no data folder given (tests)", "", goodTemp, Preferences::Backing::File, true, 0},
      {"data folder unusable", badData, goodTemp, Preferences::Backing::File, true, 1},
      {"TMPDIR names no folder", "", noFolder, Preferences::Backing::Memory, false, 1},
      {"TMPDIR is a file", "", dir_ / "plain", Preferences::Backing::Memory, false, 1},
      {"neither can be written", badData, noFolder, Preferences::Backing::Memory, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTmpdir tmpdir(c.temp);
    Log::Clear();
    fs::path scratch;
    auto prefs = Preferences::OpenForRun(c.data, scratch);
    ASSERT_NE(prefs, nullptr) << "never null";
    EXPECT_EQ(prefs->backing(), c.backing);
    EXPECT_EQ(!scratch.empty(), c.scratch) << scratch;
    const auto lines = Log::TakeTexts();
    EXPECT_EQ(lines.size(), c.lines) << Join(lines);
    if (c.backing == Preferences::Backing::Memory && !lines.empty()) {
      EXPECT_NE(lines[0].find("memory"), std::string::npos) << lines[0];
    }
    // Fails only if a memory store claims that the value was kept; for a file store either answer
    // passes.
    EXPECT_FALSE(prefs->SetString("save", "progress") && c.backing == Preferences::Backing::Memory);
    EXPECT_EQ(prefs->GetString("save"), "progress") << "the run keeps what it writes";
    EXPECT_EQ(Join(Log::TakeTexts()), "") << "writes to a memory store are not reported again";
    // The store is closed before its scratch folder is deleted. The folder is the caller's to
    // remove.
    prefs.reset();
    if (!scratch.empty()) fs::remove_all(scratch);
  }
}

TEST_F(PreferencesTest, EngineStartsOnAMemoryStoreWhenNoFolderCanBeWritten) {
  WriteBytes(dir_ / "plain", "a file where a folder should be");
  ScopedTmpdir tmpdir(dir_ / "no such folder");
  Log::Clear();
  engine::EngineOptions options;
  options.dataDir = dir_ / "plain" / "data";
  engine::Engine engine(std::move(options));
  EXPECT_EQ(engine.prefs().backing(), Preferences::Backing::Memory);
  engine.prefs().SetInt("HasBeenShowChestPanel", 1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.prefs().GetInt("HasBeenShowChestPanel"), 1);
  const auto lines = Log::TakeTexts();
  // Start, write and frame together may log only one line, so the engine must not repeat what
  // opening the store has already said.
  ASSERT_EQ(lines.size(), 1u) << "said once: " << Join(lines);
  EXPECT_NE(lines[0].find("memory"), std::string::npos) << lines[0];
}

TEST_F(PreferencesTest, FailedWriteIsLoggedAndKeepsTheOldValue) {
  auto prefs = Preferences::Open(file_);
  ASSERT_NE(prefs, nullptr);
  prefs->SetString("save", "old");
  {
    // The limit is 262144 bytes and each value below has 1048576, so neither can fit. Unlike file
    // permissions, a size limit also holds for root.
    FileSizeLimit limit(rlim_t{256} * 1024);
    prefs->SetString("save", std::string(size_t{1} << 20, 'n'));
    prefs->SetString("other", std::string(size_t{1} << 20, 'o'));
  }
  // Compared inside EXPECT_TRUE so that a failure does not print a value of up to a megabyte.
  EXPECT_TRUE(prefs->GetString("save") == "old") << "the failed write is not claimed";
  EXPECT_FALSE(prefs->HasKey("other"));
  const auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
  EXPECT_NE(lines[0].text.find("\"save\""), std::string::npos) << lines[0].text;

  prefs->SetInt("after", 1);
  EXPECT_EQ(prefs->GetInt("after"), 1) << "writes work again once there is room";
  // Reopening tells what is really in the file, in case the open store answered from something it
  // held in memory.
  prefs.reset();
  prefs = Preferences::Open(file_);
  EXPECT_TRUE(prefs->GetString("save") == "old") << "the file agrees with what the store claimed";
  EXPECT_FALSE(prefs->HasKey("other"));
  EXPECT_EQ(prefs->GetInt("after"), 1);
  EXPECT_EQ(Join(Log::TakeTexts()), "");
}

// Twin of Value in prefs_writer_main.cpp.
std::string ExpectedValue(long generation, int key) {
  // The prefix lets a reader find the generation, and length and filling follow from generation
  // and key, so a mix of two writes does not match. Generation 1, key 0 starts with "1/0:", has
  // 200 + 7919 % 6000 = 2119 characters, and its first filler is (1 + 0 + 4 * 13) % 26 = 1, a b.
  // The writer must use the same formula.
  std::string value = std::to_string(generation) + "/" + std::to_string(key) + ":";
  const size_t length = 200 + (generation * 7919 + key * 104729L) % 6000;
  for (size_t i = value.size(); i < length; ++i) {
    value += char('a' + (generation + key + i * 13) % 26);
  }
  return value;
}

// A pid that is not positive means no writer was started. Otherwise the caller has to wait for the
// process and close out, the reading end of its output.
struct Child {
  pid_t pid = -1;
  int out = -1;
};

Child StartWriter(const fs::path& file, long firstGeneration) {
  int fds[2];
  if (pipe(fds) != 0) {
    return {};
  }
  const std::string first = std::to_string(firstGeneration);
  const pid_t pid = fork();
  if (pid == 0) {
    // Standard output becomes the pipe, after which both original descriptors can be closed in the
    // child.
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    // A cross build's test runs its child through the same emulator as itself (qemu for arm64).
    if (const char* emulator = DOSSIER_TEST_EMULATOR; *emulator != '\0') {
      execlp(emulator, emulator, DOSSIER_PREFS_WRITER, file.c_str(), first.c_str(), nullptr);
    }
    execl(DOSSIER_PREFS_WRITER, DOSSIER_PREFS_WRITER, file.c_str(), first.c_str(), nullptr);
    // Reached only when exec failed. _exit ends the copied process without running the test
    // program's exit handlers or flushing its buffers a second time.
    _exit(127);
  }
  // The parent must give up its writing end, or reading would never reach the end of the pipe
  // after the writer dies.
  close(fds[1]);
  return {pid, fds[0]};
}

// Reads whole lines until the wanted one or the end of the pipe; returns everything read.
std::string ReadUntil(int fd, const std::string& wanted) {
  std::string text;
  char buffer[4096];
  // Searches all the text so far, so a match split over two reads is found. A read may also bring
  // output from after the match, which the caller has to keep.
  while (text.find(wanted) == std::string::npos) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      break;
    }
    text.append(buffer, size_t(n));
  }
  return text;
}

// Each round starts a writer, kills it after a random delay, and compares the store with what the
// writer reported. A key must hold its last confirmed value, except that the one write under way
// may have been committed before its report got out.
TEST_F(PreferencesTest, EveryKeyIsWholeAfterSigkillMidWrite) {
  constexpr int kRounds = 200;
  constexpr int kKeys = 10;
  std::mt19937 random(20261222);
  // Up to 8 ms, so that the kills fall at different points within a write and between writes.
  std::uniform_int_distribution<int> delayMicros(0, 8000);
  std::array<long, kKeys> committed{};  // generation each key holds; 0 = never written
  long confirmedWrites = 0;
  int inFlightKept = 0;
  int inFlightLost = 0;
  const auto start = std::chrono::steady_clock::now();

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Above all generations held so far, so a value left from an earlier round cannot be mistaken
    // for one of this round.
    const long first = *std::max_element(committed.begin(), committed.end()) + 1;
    Child child = StartWriter(file_, first);
    ASSERT_GT(child.pid, 0) << "cannot start " << DOSSIER_PREFS_WRITER;
    // The delay counts from the opened store and not from the start of the process, which may take
    // longer than the delay itself.
    std::string output = ReadUntil(child.out, "open\n");
    ASSERT_NE(output.find("open\n"), std::string::npos) << "the writer did not open the store";
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child.pid, SIGKILL);
    int status = 0;
    // Waits until the process is really gone, so that its locks are released before the store is
    // opened here.
    waitpid(child.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself: " << status;
    output += ReadUntil(child.out, "\x01");  // the rest, to the end of the pipe
    close(child.out);

    // The last reported write tells which one may have been in flight.
    std::array<long, kKeys> expected = committed;
    // With no report at all, the write under way is key 0 of the first generation. After the
    // report "3 4" it is key 4 of generation 4, and after "9 4" it is key 0 of generation 5.
    int nextKey = 0;
    long nextGeneration = first;
    std::istringstream lines(output.substr(output.find("open\n") + 5));
    int key;
    long generation;
    while (lines >> key >> generation) {
      expected[key] = generation;
      ++confirmedWrites;
      nextKey = (key + 1) % kKeys;
      nextGeneration = key + 1 == kKeys ? generation + 1 : generation;
    }

    auto prefs = Preferences::Open(file_);
    ASSERT_NE(prefs, nullptr);
    for (int k = 0; k < kKeys; ++k) {
      const std::string name = "k" + std::to_string(k);
      const std::string value = prefs->GetString(name);
      // atol stops at the slash, so "12/3:..." gives 12. Generations start at 1, which leaves 0
      // free for a key never written.
      const long found = value.empty() ? 0 : std::atol(value.c_str());
      if (found != 0) {
        ASSERT_EQ(value, ExpectedValue(found, k)) << name << " is torn";
      }
      // Only this one key may be ahead of its reports, and only by exactly this write.
      const bool inFlight = k == nextKey && found == nextGeneration;
      ASSERT_TRUE(found == expected[k] || inFlight)
          << name << " holds generation " << found << ", confirmed " << expected[k] << ", in flight "
          << (k == nextKey ? std::to_string(nextGeneration) : "none");
      // Counts how the interrupted write ended. Lost also includes a write that had not yet begun
      // when the kill came.
      if (k == nextKey && expected[k] != nextGeneration) {
        (inFlight ? inFlightKept : inFlightLost)++;
      }
      // Takes what was found, not what was confirmed, as a write that was committed but never
      // reported counts from now on.
      committed[k] = found;
    }
    ASSERT_EQ(Join(Log::TakeTexts()), "") << "the store was never judged damaged";
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ figures  ] " << kRounds << " kills, " << confirmedWrites
            << " confirmed writes, in-flight write "
            << "found committed " << inFlightKept << " times and rolled back " << inFlightLost << " times, "
            << seconds << " s\n";
}

}  // namespace
