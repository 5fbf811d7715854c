#include "progress/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/app/Debug.h"
#include "platform/io/FileSystem.h"

namespace {

// Returns false so that a caller can report and fail in one expression. errno is copied first
// because building the strings may change it.
bool Failed(AtomicFile::Error& e, const std::string& what, const std::string& path) {
  const int code = errno;
  e.reason = std::strerror(code);
  e.message = what + " " + path + ": " + e.reason;
  errno = code;
  return false;
}

// errno is zeroed before the check runs, so a value left by an earlier call is not taken for the
// check's own reason.
bool Allowed(const AtomicFile::StepCheck& check, AtomicFile::Step step) {
  if (!check) return true;
  errno = 0;
  if (check(step)) return true;
  if (errno == 0) errno = EIO;
  return false;
}

// write may take fewer bytes than asked: if 4 of 10 go out, the next turn starts 4 bytes further
// on with 6 left. A size of 0 succeeds without a write.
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

}  // namespace

bool AtomicFile::WriteDurable(const std::string& tmp, const uint8_t* data, size_t size, Error& e,
                              const StepCheck& check) {
  ::unlink(tmp.c_str());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Failed(e, "cannot create", tmp);
  bool ok = Allowed(check, Step::Write) && WriteFully(fd, data, size);
  if (!ok) Failed(e, "cannot write", tmp);
  if (ok) {
    ok = Allowed(check, Step::Sync) && ::fsync(fd) == 0;
    if (!ok) Failed(e, "cannot sync", tmp);
  }
  // The descriptor is closed even after a failed step, but a close error is reported only when
  // nothing failed earlier, so the first reason stands.
  if (::close(fd) != 0 && ok) ok = Failed(e, "cannot close", tmp);
  if (!ok) {
    const int code = errno;
    ::unlink(tmp.c_str());
    errno = code;
  }
  return ok;
}

bool AtomicFile::SyncFolder(const std::string& folder, std::string& error) {
  return engine::FileSystem::SyncFolder(folder, error);
}

std::string AtomicFile::FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool AtomicFile::Replace(const std::string& path, std::span<const uint8_t> bytes, Error& error) {
  struct stat st;
  // lstat looks at a link itself, so a symbolic link at the path is refused too. When lstat fails,
  // as for a missing file, the write goes ahead.
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error.reason = "not a regular file";
    error.message = path + " is not a regular file; it is left as it is";
    return false;
  }
  const std::string tmp = path + ".tmp";
  if (!WriteDurable(tmp, bytes.data(), bytes.size(), error)) return false;
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Failed(error, "cannot rename " + tmp + " to", path);
    ::unlink(tmp.c_str());
    return false;
  }
  std::string why;
  if (!SyncFolder(FolderOf(path), why))
    engine::Debug::LogWarning("Wrote " + path + ", but " + why + "; it may not survive a power cut.");
  return true;
}
