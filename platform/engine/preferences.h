// The preference store: typed values under text keys in one SQLite file. Every write is its own committed,
// synced transaction, so a crash leaves each key with its old or its new value. A store holds its file's lock
// from open to close, so a second process gets "in use". Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Preferences {
 public:
  // Where the values live. Only a File store keeps them past the end of the run.
  enum class Backing {
    File,      // read and written
    ReadOnly,  // a file that can be read but not written (permissions, a read-only medium)
    Memory,    // no file at all
  };

  struct OpenOptions {
    // The SQLite VFS to open the file through; empty: the default. A seam for tests that need a medium
    // behaving otherwise than the machine's (read-only, failing).
    std::string vfs;
    // Whether an empty WAL is written full of zeros before the first write, so that commits overwrite
    // instead of growing it; off only to measure what that saves.
    bool reserveWal = true;
  };

  // Opens (creating folders as needed) the store file. A file that SQLite reports as not a database or
  // corrupt (or that fails its integrity check) is moved aside under a new name next to it (kept, never
  // deleted; its -wal/-shm companions too), one line is logged naming both paths, and the store starts
  // empty. A file that can be read but not written is read and used as a ReadOnly store. Any other failure
  // (the file is locked by another running game, the folder cannot be made, the file cannot be read) moves
  // nothing and returns nullptr with a logged error.
  static std::unique_ptr<Preferences> Open(const std::filesystem::path& file);
  static std::unique_ptr<Preferences> Open(const std::filesystem::path& file, const OpenOptions& options);
  // A store that keeps its values for this run only.
  static std::unique_ptr<Preferences> OpenInMemory();
  // The store of a run, never null: "prefs.db" in `dataDir`, or when that cannot be used (or `dataDir` is
  // empty) in a private folder under the temporary folder, set into `scratchDir` for the caller to remove
  // with the store; when neither can be used, a Memory store. Falling back is logged in one line.
  static std::unique_ptr<Preferences> OpenForRun(const std::filesystem::path& dataDir,
                                                 std::filesystem::path& scratchDir);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // True when the file holds the change, durably, as the call returns. A File store whose write fails logs
  // the failure and the key keeps its previous value. ReadOnly and Memory stores keep the change for this
  // run, so reads see it, and return false; a ReadOnly store logs its first refused write only.
  bool SetString(const std::string& key, const std::string& value);
  bool SetInt(const std::string& key, int32_t value);
  bool SetFloat(const std::string& key, float value);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();

  // A key that is absent, or holds another type than asked for, reads as the default.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  bool HasKey(const std::string& key) const;

  Backing backing() const;
  // Empty for a Memory store.
  const std::filesystem::path& file() const;

 private:
  struct Impl;
  explicit Preferences(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
