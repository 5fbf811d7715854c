#include "progress/SaveFile.h"

// Sections: helpers (errno text, path buffers, the durable write and the folder sync of
// AtomicFile with the test stages), Resolve and the
// queries, ReadAll, the backup, WriteAtomic, keeping files aside, the recovery steps.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/io/FileSystem.h"
#include "progress/AtomicFile.h"

namespace {

// ---- helpers ----

// The stage hook of one engine (an engine system: a new engine has none).
struct StageHook final : engine::EngineSystem {
  std::function<bool(SaveFile::Stage)> hook;
};

// The current engine's hook; null when there is none (or no engine: a tool's own save).
const std::function<bool(SaveFile::Stage)>* Hook() {
  const engine::Engine* e = engine::Engine::currentOrNull();
  const StageHook* h = e ? e->FindSystem<StageHook>() : nullptr;
  return h && h->hook ? &h->hook : nullptr;
}

// False when a test asked this stage to fail; errno then holds the error it plays.
bool StageAllowed(SaveFile::Stage stage) {
  const std::function<bool(SaveFile::Stage)>* hook = Hook();
  if (!hook) return true;
  errno = 0;
  if ((*hook)(stage)) return true;
  if (errno == 0) errno = EIO;
  return false;
}

std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Fills `e` from errno; returns false for the caller to pass on.
bool Failed(SaveFile::Error& e, const std::string& what, const std::string& path) {
  const int code = errno;
  e.reason = std::strerror(code);
  e.message = what + " " + path + ": " + e.reason;
  errno = code;
  return false;
}

// Path buffers reused by every save, so that saving during a run (a rank up) builds its file
// names without allocating once the buffers have grown. Saves run on the frame thread only.
enum PathSlot { kTempSlot, kBackupSlot, kBackupTempSlot, kFolderSlot, kSlotCount };
const std::string& PathIn(PathSlot slot, const std::string& base, const char* suffix) {
  static std::string buffers[kSlotCount];
  std::string& b = buffers[slot];
  b.assign(base);
  b.append(suffix);
  return b;
}

const std::string& FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return PathIn(kFolderSlot, ".", "");
  if (slash == 0) return PathIn(kFolderSlot, "/", "");
  static std::string folder;
  folder.assign(path, 0, slash);
  return folder;
}

bool SyncFolder(const std::string& folder, std::string& error) { return AtomicFile::SyncFolder(folder, error); }

void SyncFolderOrWarn(const std::string& path) {
  std::string why;
  if (!SyncFolder(FolderOf(path), why)) engine::Debug::LogWarning(why);
}

// Writes `bytes` to a new file `tmp` durably (AtomicFile), with the save's test stages.
bool WriteDurable(const std::string& tmp, const uint8_t* data, size_t size, SaveFile::Error& e) {
  AtomicFile::Error failure;
  const bool ok = AtomicFile::WriteDurable(tmp, data, size, failure, [](AtomicFile::Step step) {
    return StageAllowed(step == AtomicFile::Step::Write ? SaveFile::Stage::WriteTemp : SaveFile::Stage::SyncTemp);
  });
  if (!ok) {
    e.message = std::move(failure.message);
    e.reason = std::move(failure.reason);
  }
  return ok;
}

// Makes `backup` hold what `path` holds now. The old backup is replaced only once the new
// one is complete.
bool MakeBackup(const std::string& path, const std::string& backup, std::string& error) {
  if (!StageAllowed(SaveFile::Stage::MakeBackup)) {
    error = Reason("cannot back up", path);
    return false;
  }
  const std::string& tmp = PathIn(kBackupTempSlot, backup, ".tmp");
  ::unlink(tmp.c_str());
  if (::link(path.c_str(), tmp.c_str()) != 0) {
    // No hard links here (some file systems refuse them): copy instead.
    std::vector<uint8_t> bytes;
    if (!SaveFile::ReadAll(path, bytes, error)) return false;
    SaveFile::Error e;
    if (!WriteDurable(tmp, bytes.data(), bytes.size(), e)) {
      error = e.message;
      return false;
    }
  }
  if (::rename(tmp.c_str(), backup.c_str()) != 0) {
    error = Reason("cannot rename the backup to", backup);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// KeepAside; `moved` tells whether `path` is gone (moved rather than linked).
bool Keep(const std::string& path, const std::string& tag, std::string& keptPath,
          std::string& error, bool& moved) {
  moved = false;
  if (!StageAllowed(SaveFile::Stage::KeepAside)) {
    error = Reason("cannot keep aside", path);
    return false;
  }
  struct stat self;
  if (::lstat(path.c_str(), &self) != 0) {
    error = Reason("cannot keep aside", path);
    return false;
  }
  bool linkable = S_ISREG(self.st_mode);
  for (int n = 1; n <= 1000; ++n) {
    const std::string candidate = path + "." + tag + "-" + std::to_string(n);
    struct stat other;
    if (linkable) {
      // link() refuses an existing name, so an older kept file is never replaced.
      if (::link(path.c_str(), candidate.c_str()) == 0) {
        keptPath = candidate;
        SyncFolderOrWarn(path);
        return true;
      }
      if (errno == EEXIST) {
        if (::lstat(candidate.c_str(), &other) == 0 && SameFile(self, other)) {
          keptPath = candidate;  // kept already by an earlier, interrupted recovery
          return true;
        }
        continue;
      }
      linkable = false;  // no hard links on this file system: move it instead
    }
    if (::lstat(candidate.c_str(), &other) == 0) continue;
    if (::rename(path.c_str(), candidate.c_str()) != 0) {
      error = Reason("cannot rename", path);
      return false;
    }
    keptPath = candidate;
    moved = true;
    SyncFolderOrWarn(path);
    return true;
  }
  error = "no free name to keep " + path + " under (1000 kept files already)";
  return false;
}

}  // namespace

// ---- Resolve and the queries ----

namespace {

// The folder `path` is in with every link followed; false when it cannot be reached.
bool RealFolderOf(const std::string& path, std::string& out) {
  char buf[PATH_MAX];
  if (!::realpath(AtomicFile::FolderOf(path).c_str(), buf)) return false;
  out.assign(buf);
  return true;
}

// Whether `inner` is `outer` or a folder below it (both real paths).
bool Within(const std::string& inner, const std::string& outer) {
  if (outer == "/") return true;
  return inner.compare(0, outer.size(), outer) == 0 && (inner.size() == outer.size() || inner[outer.size()] == '/');
}

}  // namespace

bool SaveFile::Resolve(const std::string& path, std::string& target, std::string& error) {
  target.assign(path);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;  // the common case
  int hop = 0;
  for (; hop < 40; ++hop) {
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buf) {
      if (n >= 0) errno = ENAMETOOLONG;
      error = Reason("cannot follow the link", target);
      return false;
    }
    std::string next(buf, static_cast<size_t>(n));
    if (next.empty() || next[0] != '/') {
      const size_t slash = target.find_last_of('/');
      if (slash != std::string::npos) next.insert(0, target, 0, slash + 1);
    }
    target = std::move(next);
  }
  if (hop == 40) {
    error = path + " is a loop of links";
    return false;
  }
  const bool exists = ::lstat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    error = path + " is a link to " + engine::FileSystem::KindOf(st.st_mode) + ", " + target;
    return false;
  }
  std::string home, there;
  if (!RealFolderOf(path, home) || !RealFolderOf(target, there)) {
    error = Reason("cannot follow the link " + path + " to", target);
    return false;
  }
  if (!Within(there, home)) {
    error = path + " is a link out of its folder, to " + target;
    return false;
  }
  return true;
}

bool SaveFile::Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

SaveFile::Entry SaveFile::Look(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return Entry::None;
  return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

// ---- ReadAll ----

bool SaveFile::ReadAll(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  using Status = engine::FileSystem::ReadStatus;
  engine::FileSystem::ReadError e;
  if (engine::FileSystem::ReadAll(path, out, e, k_MaxBytes)) return true;
  switch (e.status) {
    case Status::NotAFile: error = path + " is not a regular file"; break;
    case Status::TooLarge:
      error = path + " is " + std::to_string(e.size) + " bytes long, more than the " +
              std::to_string(k_MaxBytes) + " bytes a save can be";
      break;
    default: error = e.Describe(path); break;
  }
  return false;
}

// ---- WriteAtomic ----

bool SaveFile::WriteAtomic(const std::string& path, std::span<const uint8_t> bytes, Error& error,
                           Backup backup) {
  if (bytes.size() > k_MaxBytes) {
    error.reason = "the record is too large";
    error.message = "the record for " + path + " is " + std::to_string(bytes.size()) +
                    " bytes long, more than the " + std::to_string(k_MaxBytes) +
                    " bytes a save can be";
    return false;
  }
  // Renaming over a folder, a device or a pipe would replace it with a file: refuse.
  if (IsSpecial(path)) {
    error.reason = "the save file is not a regular file";
    error.message = path + " is not a regular file; it is left as it is";
    return false;
  }
  const std::string& tmp = PathIn(kTempSlot, path, ".tmp");
  if (!WriteDurable(tmp, bytes.data(), bytes.size(), error)) return false;

  if (backup == Backup::Keep && Exists(path)) {
    std::string why;
    if (!MakeBackup(path, PathIn(kBackupSlot, path, ".bak"), why))
      engine::Debug::LogWarning("The previous save could not be kept as a backup (" + why +
                                "); saving without one.");
  }

  if (!StageAllowed(Stage::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    Failed(error, "cannot rename " + tmp + " to", path);
    ::unlink(tmp.c_str());
    return false;
  }

  std::string why;
  if (!StageAllowed(Stage::SyncFolder) || !SyncFolder(FolderOf(path), why)) {
    if (why.empty()) why = Reason("cannot sync the folder", FolderOf(path));
    engine::Debug::LogWarning("Saved " + path + ", but " + why +
                              "; the save may not survive a power cut.");
  }
  return true;
}

// ---- keeping files aside ----

bool SaveFile::KeepAside(const std::string& path, const std::string& tag, std::string& keptPath,
                         std::string& error) {
  bool moved = false;
  return Keep(path, tag, keptPath, error, moved);
}

bool SaveFile::MoveAside(const std::string& path, const std::string& tag, std::string& keptPath,
                         std::string& error) {
  bool moved = false;
  if (!Keep(path, tag, keptPath, error, moved)) return false;
  if (moved) return true;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    error = Reason("cannot remove", path);
    return false;
  }
  SyncFolderOrWarn(path);
  return true;
}

// ---- the recovery steps ----

bool SaveFile::Promote(const std::string& from, const std::string& path, std::string& error) {
  if (!StageAllowed(Stage::Promote) || ::rename(from.c_str(), path.c_str()) != 0) {
    error = Reason("cannot rename " + from + " to", path);
    return false;
  }
  SyncFolderOrWarn(path);
  return true;
}

bool SaveFile::Tidy(const std::string& path, std::string& error) {
  if (!StageAllowed(Stage::Tidy) || (::unlink(path.c_str()) != 0 && errno != ENOENT)) {
    error = Reason("cannot remove", path);
    return false;
  }
  return true;
}

void SaveFile::SetStageHook(std::function<bool(Stage)> hook) {
  engine::Engine::current().System<StageHook>().hook = std::move(hook);
}
