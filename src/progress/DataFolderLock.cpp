#include "progress/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::~DataFolderLock() {
  if (m_Fd >= 0) ::close(m_Fd);  // closing drops the lock
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder, std::string& why) {
  if (m_Fd >= 0) return Result::Held;
  const std::string path = folder + "/" + k_FileName;
  // Never through a link; without blocking, should a FIFO stand at the name.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "the lock file " + path + " is not a regular file";
    return Result::Unavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
      why = "the folder " + folder + " is in use by another copy of the game";
      return Result::InUse;
    }
    why = "cannot lock " + path + ": " + std::strerror(code);
    return Result::Unavailable;
  }
  m_Fd = fd;
  return Result::Held;
}
