// The preference store on SQLite: one row per key in a WAL-journalled file synced on every commit, mirrored
// by an in-memory map that is only updated after the database has accepted the write. A file that can only
// be read, or no file at all, leaves the map as the only copy of what this run writes.
#include "platform/engine/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "platform/engine/joining_vfs.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::string, int32_t, float>;

// A value as the store knows it, and the row that holds it in the file once that is known.
struct Entry {
  Value value;
  std::optional<sqlite3_int64> row;
};

// Stored in the kind column; values are never converted between kinds. Floats are kept as their bit pattern,
// because SQLite turns a bound NaN into NULL.
enum Kind : int { kString = 0, kInt = 1, kFloat = 2 };
template <typename T>
constexpr int kKindOf = std::is_same_v<T, std::string> ? kString
                        : std::is_same_v<T, int32_t>   ? kInt
                                                       : kFloat;
static_assert(std::variant_size_v<Value> == 3 &&
              std::is_same_v<std::variant_alternative_t<kInt, Value>, int32_t> &&
              std::is_same_v<std::variant_alternative_t<kFloat, Value>, float>);

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kHasTable =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'preferences'";
constexpr const char* kUpsert =
    "INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// A key whose row is known is rewritten in that row: no search of the key index, no conflict handling. The
// key is checked too, so a stale row number changes nothing.
constexpr const char* kUpdateRow =
    "UPDATE preferences SET kind = ?2, value = ?3 WHERE rowid = ?4 AND key = ?1";
constexpr const char* kRowOf = "SELECT rowid FROM preferences WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
constexpr const char* kSelectAll = "SELECT key, kind, value, rowid FROM preferences";

// What an attempt to open a file found, when it could not use it.
enum class Refusal {
  None,
  InUse,     // locked by another process: good data, busy
  Damaged,   // SQLite says: not a database, or corrupt
  Unusable,  // anything else (cannot create, cannot read): nothing is wrong with the data as far as we know
};

Refusal RefusalOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Refusal::InUse;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Refusal::Damaged;
    default:
      return Refusal::Unusable;
  }
}

Statement Prepare(sqlite3* db, const char* sql, std::string& problem) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
  }
  return Statement(raw);
}

std::string Bytes(sqlite3_stmt* statement, int column) {
  const void* bytes = sqlite3_column_blob(statement, column);
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

// Runs a statement to its end; the first row's first column, if any, lands in firstRow.
bool RunToEnd(sqlite3* db, const char* sql, std::string& problem, std::string* firstRow = nullptr) {
  Statement statement = Prepare(db, sql, problem);
  if (!statement) {
    return false;
  }
  bool first = true;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (first && firstRow) {
      *firstRow = Bytes(statement.get(), 0);
    }
    first = false;
  }
  if (rc != SQLITE_DONE) {
    problem = sqlite3_errmsg(db);
  }
  return rc == SQLITE_DONE;
}

// The value of a row of kSelectAll; none for a kind from a newer build, which is left in the file, invisible
// here.
std::optional<Value> ValueOf(sqlite3_stmt* row) {
  switch (sqlite3_column_int(row, 1)) {
    case kString:
      return Bytes(row, 2);
    case kInt:
      return int32_t(sqlite3_column_int(row, 2));
    case kFloat:
      return std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(row, 2)));
    default:
      return std::nullopt;
  }
}

bool LoadAll(sqlite3* db, std::unordered_map<std::string, Entry>& cache, std::string& problem) {
  Statement select = Prepare(db, kSelectAll, problem);
  if (!select) {
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    if (auto value = ValueOf(select.get())) {
      cache.insert_or_assign(Bytes(select.get(), 0),
                             Entry{std::move(*value), sqlite3_column_int64(select.get(), 3)});
    }
  }
  if (rc != SQLITE_DONE) {
    problem = sqlite3_errmsg(db);
  }
  return rc == SQLITE_DONE;
}

// Until the file has passed its checks, closing must leave it and its WAL exactly as found: no checkpoint
// into a damaged file, no deleting a WAL that may hold the player's last writes.
void KeepFilesOnClose(sqlite3* db, bool keep) {
  int flag = keep ? 1 : 0;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

bool AnyExists(const fs::path& file) {
  for (const char* companion : {"", "-wal", "-shm"}) {
    if (Exists(WithSuffix(file, companion))) {
      return true;
    }
  }
  return false;
}

// WAL frames the store lets pile up before it copies them into the file and starts the WAL over.
constexpr int kCheckpointFrames = 100;

int PageSize(sqlite3* db) {
  std::string problem, size;
  return RunToEnd(db, "PRAGMA page_size", problem, &size) ? std::atoi(size.c_str()) : 0;
}

// An empty WAL is written full of zeros once, to its usual size, so that commits overwrite blocks the file
// already has: a sync of a file that grows must commit the file system's journal too, which costs about half
// as much again. Zeros are no frames (their header is invalid), and a WAL that holds anything is left alone.
// Opening and closing the WAL here releases no lock of SQLite's: the run's lock is on the main file.
void ReserveWal(const fs::path& file, int pageSize) {
  const fs::path wal = WithSuffix(file, "-wal");
  std::error_code ec;
  if (fs::file_size(wal, ec) != 0 || ec) {
    return;
  }
  const int fd = ::open(wal.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  // WAL header, then frames of a 24-byte header and a page each; a short write (a full disk) only means that
  // commits grow the file after all.
  const std::string zeros(32 + static_cast<size_t>(kCheckpointFrames) * (static_cast<size_t>(pageSize) + 24),
                          '\0');
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, zeros.data(), zeros.size(), 0);
  ::close(fd);
}

// Renames of the damaged file must survive a power cut too, or a fresh store could vanish into the old name.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  ::fsync(fd);
  ::close(fd);
}

// Moves the file and its -wal/-shm companions to a name no file has yet; a stale WAL left behind would be
// replayed into the fresh store. Returns the new name of the main file, or empty on failure.
fs::path MoveAside(const fs::path& file, std::string& problem) {
  const std::string base = file.string() + ".damaged-" + Stamp();
  fs::path aside = base;
  for (int n = 2; AnyExists(aside); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  for (const char* companion : {"-wal", "-shm", ""}) {
    const fs::path from = WithSuffix(file, companion);
    if (!Exists(from)) {
      continue;
    }
    std::error_code ec;
    fs::rename(from, WithSuffix(aside, companion), ec);
    if (ec) {
      problem = "cannot move " + from.string() + ": " + ec.message();
      return {};
    }
  }
  SyncFolder(file.parent_path());
  return aside;
}

// "file:" URI of a path, every byte outside the unreserved set escaped, so no name can add parameters.
std::string FileUri(const fs::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  for (const unsigned char c : (ec ? file : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

const char* VfsName(const std::string& vfs) { return vfs.empty() ? nullptr : vfs.c_str(); }

// Once per process, before SQLite starts: no heap statistics, which cost a global mutex around every
// allocation (this build of SQLite has no lookaside, so a commit makes several). Too late when something
// else in the process used SQLite first; that only costs the speed.
void ConfigureSqlite() {
  static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
}

// Each store's connection is used by one thread at a time (the main thread), so it goes without its own
// mutex; SQLite's global state keeps its locks, for stores opened on other threads.
constexpr int kOpenFlags = SQLITE_OPEN_NOMUTEX;

// A private folder for one run's store; empty, with the reason, when the temporary folder cannot hold one.
fs::path MakeScratchFolder(std::string& problem) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    problem = "no temporary folder: " + ec.message();
    return {};
  }
  std::string pattern = (temp / "dossier-prefs-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    problem = "cannot make a folder in " + temp.string() + ": " + std::strerror(errno);
    return {};
  }
  return pattern;
}

}  // namespace

struct Preferences::Impl {
  fs::path file;
  Backing backing = Backing::File;
  bool refusalReported = false;
  bool walToReserve = false;        // at the first write, so opening (start-up) does not pay for it
  std::unique_ptr<JoiningVfs> vfs;  // declared before the connection, which must close before it goes
  Db db;  // declared before the statements so that it closes after they are finalized
  Statement upsert;
  Statement updateRow;
  Statement rowOf;
  Statement remove;
  Statement removeAll;
  std::unordered_map<std::string, Entry> cache;

  // Opens, checks and loads the file; on failure says why in problem and what kind of failure in refusal,
  // and leaves nothing open.
  static std::unique_ptr<Impl> TryOpen(const fs::path& file, const OpenOptions& options, std::string& problem,
                                       Refusal& refusal);
  // The file as it is, for reading only.
  static std::unique_ptr<Impl> TryOpenReadOnly(const fs::path& file, const OpenOptions& options,
                                               std::string& problem, Refusal& refusal);
  // Open plus moving a damaged file aside; the warning for that is logged here, any failure is only
  // described in problem.
  static std::unique_ptr<Impl> OpenFile(const fs::path& file, const OpenOptions& options,
                                        std::string& problem);

  // Checks and loads an open connection; the integrity check is SQLite's own word on damage.
  bool Load(std::string& problem, Refusal& refusal);
  // Steps a bound write; logs "<action> \"<key>\"" (or the action alone without a key) and returns false
  // when the database refused it.
  bool Run(sqlite3_stmt* statement, const char* action, const std::string* key = nullptr) const;
  // Whether writes reach the file; when not, the first refused one is reported. The first write that does
  // reserves the WAL.
  bool Writable();
  // One statement writing key and value, bound; the row's number, if given, for kUpdateRow.
  template <typename T>
  sqlite3_stmt* Bind(sqlite3_stmt* statement, const std::string& key, const T& value,
                     std::optional<sqlite3_int64> row) const;
  // The row that now holds key, for its next write; none when it cannot be told.
  std::optional<sqlite3_int64> RowOf(const std::string& key) const;
  template <typename T>
  bool Store(const std::string& key, const T& value);

  template <typename T>
  const T* Find(const std::string& key) const {
    const auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second.value);
  }
};

bool Preferences::Impl::Load(std::string& problem, Refusal& refusal) {
  sqlite3* raw = db.get();
  std::string check;
  std::string tables = "1";
  const bool loaded = RunToEnd(raw, "PRAGMA integrity_check", problem, &check) &&
                      (backing == Backing::File ? RunToEnd(raw, kSchema, problem)
                                                : RunToEnd(raw, kHasTable, problem, &tables)) &&
                      (tables == "0" || LoadAll(raw, cache, problem));
  if (!loaded) {
    refusal = RefusalOf(sqlite3_errcode(raw));
    return false;
  }
  if (check != "ok") {
    problem = "integrity check: " + check;
    refusal = Refusal::Damaged;
    return false;
  }
  return true;
}

std::unique_ptr<Preferences::Impl> Preferences::Impl::TryOpen(const fs::path& file,
                                                              const OpenOptions& options,
                                                              std::string& problem, Refusal& refusal) {
  ConfigureSqlite();
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  sqlite3* raw = nullptr;
  if (sqlite3_vfs* base = sqlite3_vfs_find(VfsName(options.vfs))) {
    impl->vfs = std::make_unique<JoiningVfs>(base);
  }
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOpenFlags,
                                 impl->vfs ? impl->vfs->name() : VfsName(options.vfs));
  impl->db.reset(raw);
  if (rc != SQLITE_OK) {
    problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    refusal = RefusalOf(rc);
    return nullptr;
  }
  sqlite3* db = impl->db.get();
  sqlite3_extended_result_codes(db, 1);
  // Until the file has passed its checks, closing must leave it and its WAL exactly as found.
  KeepFilesOnClose(db, true);
  if (sqlite3_db_readonly(db, "main") == 1) {
    impl.reset();
    return TryOpenReadOnly(file, options, problem, refusal);
  }
  // Another process briefly holding the file must not make a good store look damaged.
  sqlite3_busy_timeout(db, 2000);
  // EXCLUSIVE: this run holds the file's lock from its first read to its close, so a commit takes no lock
  // calls and the log index lives in memory (no -shm file); a second running game is refused as in use.
  // FULL syncs the WAL on every commit: durable on return, not just after the next checkpoint. Small pages
  // (new files only) keep each commit's WAL frame close to the size of the value itself: the sync writes
  // less.
  static constexpr const char* kPragmas[] = {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA page_size=1024",
                                             "PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"};
  std::string mode;
  for (const char* pragma : kPragmas) {
    if (!RunToEnd(db, pragma, problem, &mode)) {
      refusal = RefusalOf(sqlite3_errcode(db));
      return nullptr;
    }
    if (std::strcmp(pragma, "PRAGMA journal_mode=WAL") == 0 && mode != "wal") {
      problem = "cannot keep a write-ahead log (journal mode " + mode + ")";
      refusal = Refusal::Unusable;
      return nullptr;
    }
  }
  // A checkpoint every kCheckpointFrames keeps the WAL small and reused from its start, so commits rewrite a
  // few hot blocks instead of growing the file, at two extra syncs per checkpoint.
  sqlite3_wal_autocheckpoint(db, kCheckpointFrames);
  if (!impl->Load(problem, refusal)) {
    return nullptr;
  }
  impl->upsert = Prepare(db, kUpsert, problem);
  impl->updateRow = Prepare(db, kUpdateRow, problem);
  impl->rowOf = Prepare(db, kRowOf, problem);
  impl->remove = Prepare(db, kDelete, problem);
  impl->removeAll = Prepare(db, kDeleteAll, problem);
  if (!impl->upsert || !impl->updateRow || !impl->rowOf || !impl->remove || !impl->removeAll) {
    refusal = RefusalOf(sqlite3_errcode(db));
    return nullptr;
  }
  KeepFilesOnClose(db, false);
  impl->walToReserve = options.reserveWal;
  return impl;
}

std::unique_ptr<Preferences::Impl> Preferences::Impl::TryOpenReadOnly(const fs::path& file,
                                                                      const OpenOptions& options,
                                                                      std::string& problem,
                                                                      Refusal& refusal) {
  // First as any reader would, which sees a WAL left by a crash; where no log can be made beside the file
  // (a read-only medium), as an immutable file: no log, no locks, the file as of its last checkpoint.
  const std::string immutable = FileUri(file) + "?immutable=1";
  const struct {
    const char* name;
    int flags;
  } attempts[] = {{file.c_str(), SQLITE_OPEN_READONLY},
                  {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}};
  for (const auto& attempt : attempts) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->backing = Backing::ReadOnly;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(attempt.name, &raw, attempt.flags | kOpenFlags, VfsName(options.vfs));
    impl->db.reset(raw);
    if (rc != SQLITE_OK) {
      problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
      refusal = RefusalOf(rc);
      continue;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    if (impl->Load(problem, refusal)) {
      return impl;
    }
    if (refusal != Refusal::Unusable) {
      return nullptr;  // damaged or busy the second way too
    }
  }
  return nullptr;
}

std::unique_ptr<Preferences::Impl> Preferences::Impl::OpenFile(const fs::path& file,
                                                               const OpenOptions& options,
                                                               std::string& problem) {
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
  }
  if (ec) {
    problem = "cannot create " + file.string() + ": " + ec.message();
    return nullptr;
  }
  std::string why;
  Refusal refusal = Refusal::None;
  if (auto impl = TryOpen(file, options, why, refusal)) {
    return impl;
  }
  switch (refusal) {
    case Refusal::InUse:
      // A store another running game holds is the player's good data: never move it aside for that.
      problem = file.string() + " is in use by another process: " + why;
      return nullptr;
    case Refusal::Damaged:
      break;
    default:
      problem = (AnyExists(file) ? "cannot use " : "cannot create ") + file.string() + ": " + why;
      return nullptr;
  }
  std::string moveProblem;
  const fs::path aside = MoveAside(file, moveProblem);
  if (aside.empty()) {
    problem = file.string() + " is damaged (" + why + ") and " + moveProblem;
    return nullptr;
  }
  std::string freshWhy;
  auto impl = TryOpen(file, options, freshWhy, refusal);
  if (!impl) {
    problem = "cannot create " + file.string() + ": " + freshWhy;
    return nullptr;
  }
  Log::Warning(Log::Format("preferences: {0} was unusable ({1}); moved it to {2} and started empty",
                           file.string(), why, aside.string()));
  return impl;
}

bool Preferences::Impl::Run(sqlite3_stmt* statement, const char* action, const std::string* key) const {
  const int rc = sqlite3_step(statement);
  const std::string problem = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db.get());
  // An autocommit statement that fails is rolled back whole, so the file still holds the old value.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) {
    return true;
  }
  const std::string what = key ? std::string(action) + " \"" + *key + "\"" : action;
  Log::Error(Log::Format("preferences: {0} in {1} failed: {2}", what, file.string(), problem));
  return false;
}

bool Preferences::Impl::Writable() {
  if (backing == Backing::File) {
    if (walToReserve) {
      walToReserve = false;
      ReserveWal(file, PageSize(db.get()));
    }
    return true;
  }
  // A Memory store said so when it was made.
  if (backing == Backing::ReadOnly && !refusalReported) {
    refusalReported = true;
    Log::Warning(
        Log::Format("preferences: {0} is read-only; changes last only until the game ends", file.string()));
  }
  return false;
}

// Floats by their bits: -0 is not 0, and a NaN is the same NaN.
template <typename T>
bool SameValue(const Value& stored, const T& value) {
  const T* same = std::get_if<T>(&stored);
  if constexpr (std::is_same_v<T, float>) {
    return same && std::bit_cast<uint32_t>(*same) == std::bit_cast<uint32_t>(value);
  } else {
    return same && *same == value;
  }
}

template <typename T>
sqlite3_stmt* Preferences::Impl::Bind(sqlite3_stmt* statement, const std::string& key, const T& value,
                                      std::optional<sqlite3_int64> row) const {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(statement, 2, kKindOf<T>);
  if constexpr (std::is_same_v<T, std::string>) {
    // A blob keeps the bytes exactly, whatever they are.
    sqlite3_bind_blob64(statement, 3, value.data(), value.size(), SQLITE_STATIC);
  } else if constexpr (std::is_same_v<T, int32_t>) {
    sqlite3_bind_int(statement, 3, value);
  } else {
    sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(value));
  }
  if (row) {
    sqlite3_bind_int64(statement, 4, *row);
  }
  return statement;
}

std::optional<sqlite3_int64> Preferences::Impl::RowOf(const std::string& key) const {
  sqlite3_stmt* statement = rowOf.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<sqlite3_int64> row;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    row = sqlite3_column_int64(statement, 0);
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return row;
}

template <typename T>
bool Preferences::Impl::Store(const std::string& key, const T& value) {
  auto it = cache.find(key);
  if (!Writable()) {
    cache[key].value = value;
    return false;
  }
  // The map holds only what the file holds, durably: an equal value is written already.
  if (it != cache.end() && SameValue(it->second.value, value)) {
    return true;
  }
  std::optional<sqlite3_int64> row = it == cache.end() ? std::nullopt : it->second.row;
  if (row) {
    if (!Run(Bind(updateRow.get(), key, value, row), "writing", &key)) {
      return false;
    }
    if (sqlite3_changes(db.get()) == 0) {
      row.reset();  // not the key's row after all: written as below
    }
  }
  if (!row) {
    if (!Run(Bind(upsert.get(), key, value, std::nullopt), "writing", &key)) {
      return false;
    }
    row = RowOf(key);
  }
  if (it == cache.end()) {
    it = cache.try_emplace(key).first;
  }
  it->second.value = value;  // a string over a string reuses its buffer
  it->second.row = row;
  return true;
}

Preferences::Preferences(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Preferences::~Preferences() = default;

std::unique_ptr<Preferences> Preferences::Open(const fs::path& file) { return Open(file, OpenOptions{}); }

std::unique_ptr<Preferences> Preferences::Open(const fs::path& file, const OpenOptions& options) {
  std::string problem;
  auto impl = Impl::OpenFile(file, options, problem);
  if (!impl) {
    Log::Error("preferences: " + problem);
    return nullptr;
  }
  return std::unique_ptr<Preferences>(new Preferences(std::move(impl)));
}

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  impl->backing = Backing::Memory;
  return std::unique_ptr<Preferences>(new Preferences(std::move(impl)));
}

std::unique_ptr<Preferences> Preferences::OpenForRun(const fs::path& dataDir, fs::path& scratchDir) {
  std::string dataProblem;
  if (!dataDir.empty()) {
    if (auto impl = Impl::OpenFile(dataDir / "prefs.db", {}, dataProblem)) {
      return std::unique_ptr<Preferences>(new Preferences(std::move(impl)));
    }
    dataProblem += "; ";
  }
  std::string scratchProblem;
  const fs::path scratch = MakeScratchFolder(scratchProblem);
  if (!scratch.empty()) {
    if (auto impl = Impl::OpenFile(scratch / "prefs.db", {}, scratchProblem)) {
      scratchDir = scratch;
      if (!dataDir.empty()) {
        Log::Error(Log::Format("preferences: {0}settings are kept in {1} for this run only", dataProblem,
                               scratch.string()));
      }
      return std::unique_ptr<Preferences>(new Preferences(std::move(impl)));
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
  }
  Log::Error(Log::Format("preferences: {0}{1}; settings are kept in memory for this run only", dataProblem,
                         scratchProblem));
  return OpenInMemory();
}

bool Preferences::SetString(const std::string& key, const std::string& value) {
  return impl_->Store(key, value);
}
bool Preferences::SetInt(const std::string& key, int32_t value) { return impl_->Store(key, value); }
bool Preferences::SetFloat(const std::string& key, float value) { return impl_->Store(key, value); }

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto* value = impl_->Find<std::string>(key);
  return value ? *value : defaultValue;
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) const {
  const auto* value = impl_->Find<int32_t>(key);
  return value ? *value : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  const auto* value = impl_->Find<float>(key);
  return value ? *value : defaultValue;
}

bool Preferences::HasKey(const std::string& key) const { return impl_->cache.contains(key); }

bool Preferences::DeleteKey(const std::string& key) {
  if (!impl_->Writable()) {
    impl_->cache.erase(key);
    return false;
  }
  sqlite3_stmt* statement = impl_->remove.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (!impl_->Run(statement, "deleting", &key)) {
    return false;
  }
  impl_->cache.erase(key);
  return true;
}

bool Preferences::DeleteAll() {
  if (!impl_->Writable()) {
    impl_->cache.clear();
    return false;
  }
  if (!impl_->Run(impl_->removeAll.get(), "deleting every key")) {
    return false;
  }
  impl_->cache.clear();
  return true;
}

Preferences::Backing Preferences::backing() const { return impl_->backing; }

const fs::path& Preferences::file() const { return impl_->file; }

}  // namespace engine
