// The preference store on SQLite: one row per key in a WAL-journalled file synced on every commit, mirrored
// by an in-memory map that is only updated after the database has accepted the write.
#include "platform/engine/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <ctime>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "platform/engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::string, int32_t, float>;

// Stored in the kind column; values are never converted between kinds. Floats are kept as their bit pattern,
// because SQLite turns a bound NaN into NULL.
enum Kind : int { kString = 0, kInt = 1, kFloat = 2 };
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
constexpr const char* kUpsert =
    "INSERT INTO preferences(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM preferences";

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

bool LoadAll(sqlite3* db, std::unordered_map<std::string, Value>& cache, std::string& problem) {
  Statement select = Prepare(db, kSelectAll, problem);
  if (!select) {
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = Bytes(select.get(), 0);
    switch (sqlite3_column_int(select.get(), 1)) {
      case kString:
        cache.insert_or_assign(std::move(key), Bytes(select.get(), 2));
        break;
      case kInt:
        cache.insert_or_assign(std::move(key), int32_t(sqlite3_column_int(select.get(), 2)));
        break;
      case kFloat: {
        const auto bits = static_cast<uint32_t>(sqlite3_column_int64(select.get(), 2));
        cache.insert_or_assign(std::move(key), std::bit_cast<float>(bits));
        break;
      }
      default:
        break;  // a kind from a newer build: left in the file, invisible here
    }
  }
  if (rc != SQLITE_DONE) {
    problem = sqlite3_errmsg(db);
  }
  return rc == SQLITE_DONE;
}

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

bool AnyExists(const fs::path& file) {
  std::error_code ec;
  for (const char* companion : {"", "-wal", "-shm"}) {
    if (fs::symlink_status(WithSuffix(file, companion), ec).type() != fs::file_type::not_found) {
      return true;
    }
  }
  return false;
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
    std::error_code ec;
    if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) {
      continue;
    }
    fs::rename(from, WithSuffix(aside, companion), ec);
    if (ec) {
      problem = "cannot move " + from.string() + ": " + ec.message();
      return {};
    }
  }
  SyncFolder(file.parent_path());
  return aside;
}

}  // namespace

struct Preferences::Impl {
  fs::path file;
  Db db;  // declared before the statements so that it closes after they are finalized
  Statement upsert;
  Statement remove;
  Statement removeAll;
  std::unordered_map<std::string, Value> cache;

  // Opens, checks and loads the file; on failure says why in problem and leaves nothing open.
  // `inUse` tells a file that another process holds locked (good, just busy) from a damaged one.
  static std::unique_ptr<Impl> TryOpen(const fs::path& file, std::string& problem, bool* inUse = nullptr);

  // Steps a bound write; logs and returns false when the database refused it.
  bool Run(sqlite3_stmt* statement, const std::string& action) const;
  void Store(const std::string& key, Value value);

  template <typename T>
  const T* Find(const std::string& key) const {
    const auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
  }
};

std::unique_ptr<Preferences::Impl> Preferences::Impl::TryOpen(const fs::path& file, std::string& problem,
                                                              bool* inUse) {
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  impl->db.reset(raw);
  if (rc != SQLITE_OK) {
    problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
  }
  sqlite3* db = impl->db.get();
  sqlite3_extended_result_codes(db, 1);
  // Until the file has passed its checks, closing must leave it and its WAL exactly as found: no checkpoint
  // into a damaged file, no deleting a WAL that may hold the player's last writes.
  KeepFilesOnClose(db, true);
  if (sqlite3_db_readonly(db, "main") == 1) {
    problem = "the file is read-only";
    return nullptr;
  }
  // Another process briefly holding the file must not make a good store look damaged.
  sqlite3_busy_timeout(db, 2000);
  std::string check;
  // FULL syncs the WAL on every commit: durable on return, not just after the next checkpoint. Small pages
  // (new files only) keep each commit's WAL frame close to the size of the value itself: the sync writes
  // less.
  if (!RunToEnd(db, "PRAGMA page_size=1024", problem) || !RunToEnd(db, "PRAGMA journal_mode=WAL", problem) ||
      !RunToEnd(db, "PRAGMA synchronous=FULL", problem) ||
      !RunToEnd(db, "PRAGMA integrity_check", problem, &check)) {
    const int code = sqlite3_errcode(db) & 0xff;
    if (inUse != nullptr) *inUse = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    return nullptr;
  }
  if (check != "ok") {
    problem = "integrity check: " + check;
    return nullptr;
  }
  if (!RunToEnd(db, kSchema, problem) || !LoadAll(db, impl->cache, problem)) {
    return nullptr;
  }
  impl->upsert = Prepare(db, kUpsert, problem);
  impl->remove = Prepare(db, kDelete, problem);
  impl->removeAll = Prepare(db, kDeleteAll, problem);
  if (!impl->upsert || !impl->remove || !impl->removeAll) {
    return nullptr;
  }
  KeepFilesOnClose(db, false);
  return impl;
}

bool Preferences::Impl::Run(sqlite3_stmt* statement, const std::string& action) const {
  const int rc = sqlite3_step(statement);
  const std::string problem = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db.get());
  // An autocommit statement that fails is rolled back whole, so the file still holds the old value.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) {
    return true;
  }
  Log::Error(Log::Format("preferences: {0} in {1} failed: {2}", action, file.string(), problem));
  return false;
}

void Preferences::Impl::Store(const std::string& key, Value value) {
  sqlite3_stmt* statement = upsert.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
  if (const auto* text = std::get_if<std::string>(&value)) {
    // A blob keeps the bytes exactly, whatever they are.
    sqlite3_bind_blob64(statement, 3, text->data(), text->size(), SQLITE_STATIC);
  } else if (const auto* number = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(statement, 3, *number);
  } else {
    sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(std::get<float>(value)));
  }
  if (Run(statement, "writing \"" + key + "\"")) {
    cache.insert_or_assign(key, std::move(value));
  }
}

Preferences::Preferences(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Preferences::~Preferences() = default;

std::unique_ptr<Preferences> Preferences::Open(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
  }
  std::string problem;
  bool inUse = false;
  if (!ec) {
    if (auto impl = Impl::TryOpen(file, problem, &inUse)) {
      return std::unique_ptr<Preferences>(new Preferences(std::move(impl)));
    }
    // A store another running game holds is the player's good data: never move it aside for that.
    if (inUse) {
      Log::Error(Log::Format("preferences: {0} is in use by another process: {1}", file.string(), problem));
      return nullptr;
    }
  } else {
    problem = ec.message();
  }
  if (ec || !AnyExists(file)) {
    Log::Error(Log::Format("preferences: cannot create {0}: {1}", file.string(), problem));
    return nullptr;
  }
  std::string moveProblem;
  const fs::path aside = MoveAside(file, moveProblem);
  if (aside.empty()) {
    Log::Error(
        Log::Format("preferences: {0} is unusable ({1}) and {2}", file.string(), problem, moveProblem));
    return nullptr;
  }
  std::string freshProblem;
  auto impl = Impl::TryOpen(file, freshProblem);
  if (!impl) {
    Log::Error(Log::Format("preferences: cannot create {0}: {1}", file.string(), freshProblem));
    return nullptr;
  }
  Log::Warning(Log::Format("preferences: {0} was unusable ({1}); moved it to {2} and started empty",
                           file.string(), problem, aside.string()));
  return std::unique_ptr<Preferences>(new Preferences(std::move(impl)));
}

void Preferences::SetString(const std::string& key, const std::string& value) { impl_->Store(key, value); }
void Preferences::SetInt(const std::string& key, int32_t value) { impl_->Store(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { impl_->Store(key, value); }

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

void Preferences::DeleteKey(const std::string& key) {
  sqlite3_stmt* statement = impl_->remove.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (impl_->Run(statement, "deleting \"" + key + "\"")) {
    impl_->cache.erase(key);
  }
}

void Preferences::DeleteAll() {
  if (impl_->Run(impl_->removeAll.get(), "deleting every key")) {
    impl_->cache.clear();
  }
}

const fs::path& Preferences::file() const { return impl_->file; }

}  // namespace engine
