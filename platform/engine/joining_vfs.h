// An SQLite VFS over another that writes each WAL frame with one system call instead of two. SQLite writes a
// frame's 24-byte header and then its page; right after a sync's sleep each system call costs microseconds.
// The header is held back until the write that follows it; when that is its page, both go out as one write.
// Any other call on the file (a sync above all) first writes what is held back, so nothing reaches a sync
// unwritten, and a crash can only lose a header whose frame was never synced, which recovery drops as it
// would a torn frame. Files other than WALs are the base VFS's own, untouched.
#pragma once

#include <memory>

struct sqlite3_vfs;

namespace engine {

class JoiningVfs {
 public:
  // Registers the VFS under name(); it is unregistered when this goes, which must be after every connection
  // opened through it has closed.
  explicit JoiningVfs(sqlite3_vfs* base);
  ~JoiningVfs();
  JoiningVfs(const JoiningVfs&) = delete;
  JoiningVfs& operator=(const JoiningVfs&) = delete;

  const char* name() const;

 private:
  struct Registration;
  std::unique_ptr<Registration> registration_;
};

}  // namespace engine
