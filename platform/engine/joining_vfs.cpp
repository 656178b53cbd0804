// The frame-joining VFS: WAL files are wrapped, every other call and file goes to the base VFS as it is.
#include "platform/engine/joining_vfs.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kFrameHeader = 24;
constexpr sqlite3_int64 kWalHeader = 32;

struct JoinedFile {
  sqlite3_file file;  // first: SQLite sees a JoinedFile as its sqlite3_file
  sqlite3_file* real;
  sqlite3_int64 heldOffset;
  bool holding;
  unsigned char held[kFrameHeader];
  std::vector<unsigned char>* joined;  // the frame being put together, reused
};

sqlite3_vfs* Base(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
JoinedFile& Joined(sqlite3_file* file) { return *reinterpret_cast<JoinedFile*>(file); }

// Writes the held header, if any.
int Release(JoinedFile& f) {
  if (!f.holding) return SQLITE_OK;
  f.holding = false;
  return f.real->pMethods->xWrite(f.real, f.held, kFrameHeader, f.heldOffset);
}

int Write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
  JoinedFile& f = Joined(file);
  if (f.holding && offset == f.heldOffset + kFrameHeader) {
    f.holding = false;
    std::vector<unsigned char>& frame = *f.joined;
    frame.resize(static_cast<size_t>(kFrameHeader) + static_cast<size_t>(size));
    std::memcpy(frame.data(), f.held, kFrameHeader);
    std::memcpy(frame.data() + kFrameHeader, data, static_cast<size_t>(size));
    return f.real->pMethods->xWrite(f.real, frame.data(), static_cast<int>(frame.size()), f.heldOffset);
  }
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  if (size == kFrameHeader && offset >= kWalHeader) {
    std::memcpy(f.held, data, kFrameHeader);
    f.heldOffset = offset;
    f.holding = true;
    return SQLITE_OK;
  }
  return f.real->pMethods->xWrite(f.real, data, size, offset);
}

int Close(sqlite3_file* file) {
  JoinedFile& f = Joined(file);
  const int released = Release(f);
  const int closed = f.real->pMethods->xClose(f.real);
  delete f.joined;
  return released != SQLITE_OK ? released : closed;
}

// Every other call of the file: the held header first, then the real file's own.
template <auto Member, typename... Args>
int AfterRelease(sqlite3_file* file, Args... args) {
  JoinedFile& f = Joined(file);
  if (const int rc = Release(f); rc != SQLITE_OK) return rc;
  return (f.real->pMethods->*Member)(f.real, args...);
}

int SectorSize(sqlite3_file* file) {
  sqlite3_file* real = Joined(file).real;
  return real->pMethods->xSectorSize(real);
}
int DeviceCharacteristics(sqlite3_file* file) {
  sqlite3_file* real = Joined(file).real;
  return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1: a WAL file is never mapped into memory and holds no shared-memory index.
constexpr sqlite3_io_methods kWalMethods = {
    1,
    &Close,
    &AfterRelease<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    &Write,
    &AfterRelease<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    &AfterRelease<&sqlite3_io_methods::xSync, int>,
    &AfterRelease<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    &AfterRelease<&sqlite3_io_methods::xLock, int>,
    &AfterRelease<&sqlite3_io_methods::xUnlock, int>,
    &AfterRelease<&sqlite3_io_methods::xCheckReservedLock, int*>,
    &AfterRelease<&sqlite3_io_methods::xFileControl, int, void*>,
    &SectorSize,
    &DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};

// Only WAL files are wrapped; every other file is the real VFS's own, opened in place.
int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* base = Base(vfs);
  if ((flags & SQLITE_OPEN_WAL) == 0) return base->xOpen(base, name, file, flags, outFlags);
  JoinedFile& f = Joined(file);
  f.file.pMethods = nullptr;
  f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
  const int rc = base->xOpen(base, name, f.real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // SQLite closes a file whose methods are set even when opening failed.
    if (f.real->pMethods != nullptr) f.real->pMethods->xClose(f.real);
    return rc;
  }
  f.holding = false;
  f.heldOffset = 0;
  f.joined = new std::vector<unsigned char>();
  f.file.pMethods = &kWalMethods;
  return SQLITE_OK;
}

// The VFS's own calls go to the real one with the real one's pointer: it may keep its state behind it.
void ForwardVfsCalls(sqlite3_vfs& vfs, const sqlite3_vfs& base) {
  vfs.xOpen = &Open;
  vfs.xDelete = [](sqlite3_vfs* v, const char* n, int s) { return Base(v)->xDelete(Base(v), n, s); };
  vfs.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* r) {
    return Base(v)->xAccess(Base(v), n, f, r);
  };
  vfs.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
    return Base(v)->xFullPathname(Base(v), n, size, out);
  };
  vfs.xDlOpen = [](sqlite3_vfs* v, const char* n) { return Base(v)->xDlOpen(Base(v), n); };
  vfs.xDlError = [](sqlite3_vfs* v, int size, char* out) { Base(v)->xDlError(Base(v), size, out); };
  vfs.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) { return Base(v)->xDlSym(Base(v), h, s); };
  vfs.xDlClose = [](sqlite3_vfs* v, void* h) { Base(v)->xDlClose(Base(v), h); };
  vfs.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
    return Base(v)->xRandomness(Base(v), size, out);
  };
  vfs.xSleep = [](sqlite3_vfs* v, int micros) { return Base(v)->xSleep(Base(v), micros); };
  vfs.xCurrentTime = [](sqlite3_vfs* v, double* now) { return Base(v)->xCurrentTime(Base(v), now); };
  vfs.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
    return Base(v)->xGetLastError(Base(v), size, out);
  };
  if (base.iVersion >= 2 && base.xCurrentTimeInt64 != nullptr) {
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* now) {
      return Base(v)->xCurrentTimeInt64(Base(v), now);
    };
  }
  if (base.iVersion >= 3) {
    vfs.xSetSystemCall = [](sqlite3_vfs* v, const char* n, sqlite3_syscall_ptr p) {
      return Base(v)->xSetSystemCall(Base(v), n, p);
    };
    vfs.xGetSystemCall = [](sqlite3_vfs* v, const char* n) { return Base(v)->xGetSystemCall(Base(v), n); };
    vfs.xNextSystemCall = [](sqlite3_vfs* v, const char* n) { return Base(v)->xNextSystemCall(Base(v), n); };
  }
}

}  // namespace

struct JoiningVfs::Registration {
  sqlite3_vfs vfs{};
  std::string name;
};

JoiningVfs::JoiningVfs(sqlite3_vfs* base) : registration_(std::make_unique<Registration>()) {
  Registration& r = *registration_;
  r.vfs = *base;
  r.name = "dossier-joined-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  r.vfs.zName = r.name.c_str();
  // The base VFS, for the calls passed on to it; it may keep its own state behind its own pointer.
  r.vfs.pAppData = base;
  r.vfs.szOsFile = static_cast<int>(sizeof(JoinedFile)) + base->szOsFile;
  r.vfs.pNext = nullptr;
  ForwardVfsCalls(r.vfs, *base);
  sqlite3_vfs_register(&r.vfs, 0);
}

JoiningVfs::~JoiningVfs() { sqlite3_vfs_unregister(&registration_->vfs); }

const char* JoiningVfs::name() const { return registration_->name.c_str(); }

}  // namespace engine
