#include "progress/SaveFile.h"

// Sections: helpers (errno text, write loop, folder sync), Exists/ReadAll, the backup,
// WriteAtomic, KeepAside.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/app/Debug.h"

namespace {

std::function<bool(SaveFile::Stage)>& Hook() {
  static std::function<bool(SaveFile::Stage)> hook;
  return hook;
}

// False when a test asked this stage to fail.
bool StageAllowed(SaveFile::Stage stage) {
  if (!Hook()) return true;
  if (Hook()(stage)) return true;
  errno = EIO;
  return false;
}

std::string Reason(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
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

bool WriteFully(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {  // no progress and no error: treat as a full disk
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SyncFolder(const std::string& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot open the folder", folder);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  // Some file systems cannot sync a folder (EINVAL); the rename is then as safe as they get.
  if (!ok && errno == EINVAL) ok = true;
  if (!ok) error = Reason("cannot sync the folder", folder);
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// Writes `bytes` to `tmp` and makes them durable. On failure the temp file is removed.
bool WriteDurable(const std::string& tmp, const uint8_t* data, size_t size, std::string& error) {
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Reason("cannot create", tmp);
    return false;
  }
  bool ok = StageAllowed(SaveFile::Stage::WriteTemp) && WriteFully(fd, data, size);
  if (!ok) error = Reason("cannot write", tmp);
  if (ok) {
    ok = StageAllowed(SaveFile::Stage::SyncTemp) && ::fsync(fd) == 0;
    if (!ok) error = Reason("cannot sync", tmp);
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Reason("cannot close", tmp);
  }
  if (!ok) ::unlink(tmp.c_str());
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
    if (!WriteDurable(tmp, bytes.data(), bytes.size(), error)) return false;
  }
  if (::rename(tmp.c_str(), backup.c_str()) != 0) {
    error = Reason("cannot rename the backup to", backup);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool SaveFile::Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool SaveFile::ReadAll(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  out.clear();
  // O_NONBLOCK: a fifo or device put where the save belongs must not hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = Reason("cannot open", path);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error = Reason("cannot read", path);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + " is not a regular file";
    ::close(fd);
    return false;
  }
  out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Reason("cannot read", path);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return true;
}

bool SaveFile::WriteAtomic(const std::string& path, const std::vector<uint8_t>& bytes,
                           std::string& error) {
  const std::string& tmp = PathIn(kTempSlot, path, ".tmp");
  if (!WriteDurable(tmp, bytes.data(), bytes.size(), error)) return false;

  if (Exists(path)) {
    std::string why;
    if (!MakeBackup(path, PathIn(kBackupSlot, path, ".bak"), why))
      engine::Debug::LogWarning("The previous save could not be kept as a backup (" + why +
                                "); saving without one.");
  }

  if (!StageAllowed(Stage::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    error = Reason("cannot rename " + tmp + " to", path);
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

bool SaveFile::KeepAside(const std::string& path, const std::string& tag, std::string& keptPath,
                         std::string& error) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string candidate = path + "." + tag + "-" + std::to_string(n);
    // link() refuses an existing name, so an older kept file is never replaced.
    if (::link(path.c_str(), candidate.c_str()) == 0) {
      if (::unlink(path.c_str()) != 0) {
        error = Reason("cannot remove", path);
        ::unlink(candidate.c_str());
        return false;
      }
    } else if (errno == EEXIST) {
      continue;
    } else {
      // No hard links on this file system: rename, after checking the name is free.
      if (Exists(candidate)) continue;
      if (::rename(path.c_str(), candidate.c_str()) != 0) {
        error = Reason("cannot rename", path);
        return false;
      }
    }
    keptPath = candidate;
    std::string why;
    if (!SyncFolder(FolderOf(path), why)) engine::Debug::LogWarning(why);
    return true;
  }
  error = "no free name to keep " + path + " under (1000 kept files already)";
  return false;
}

void SaveFile::SetStageHook(std::function<bool(Stage)> hook) { Hook() = std::move(hook); }
