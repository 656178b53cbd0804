// The preference store: typed values under text keys in one SQLite file. Every write is its own committed,
// synced transaction, so a crash leaves each key with its old or its new value. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Preferences {
 public:
  // Opens (creating folders as needed) the store file. Never fails for a bad file: a file that cannot be
  // opened or is damaged (not a database, failed integrity check) is moved aside under a new name next to it
  // (kept, never deleted; its -wal/-shm companions too), one line is logged naming both paths, and the store
  // starts empty. Returns nullptr only if even a fresh file cannot be created (e.g. unwritable folder), with
  // a logged error.
  static std::unique_ptr<Preferences> Open(const std::filesystem::path& file);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Durable when they return. A failed write is logged as an error and the key keeps its previous value.
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);

  // A key that is absent, or holds another type than asked for, reads as the default.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  bool HasKey(const std::string& key) const;

  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::filesystem::path& file() const;

 private:
  struct Impl;
  explicit Preferences(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
