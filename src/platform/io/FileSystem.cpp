#include "platform/io/FileSystem.h"

// Sections: state, the error line, the file system read, ReadAll, the data folder,
// durability.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/web/WebPage.h"

namespace engine {

// ---- state ----

namespace {
struct FileState {
  FileSystem::PackageReader package;
  std::string dataFolder;
};
FileState& S() {
  static FileState s;
  return s;
}

// Returns false in every case, so a caller can record the failure and leave in one statement. All
// three fields are overwritten, so nothing from an earlier error survives.
bool Fail(FileSystem::ReadError& e, FileSystem::ReadStatus status, std::string detail, uint64_t size = 0) {
  e.status = status;
  e.detail = std::move(detail);
  e.size = size;
  return false;
}
}  // namespace

// ---- the error line ----

std::string FileSystem::ReadError::Describe(const std::string& path) const {
  switch (status) {
    case ReadStatus::Ok: return path + " was read";
    case ReadStatus::CannotOpen: return "cannot open " + path + ": " + detail;
    case ReadStatus::NotAFile: return path + " is " + detail + ", not a regular file";
    case ReadStatus::TooLarge: return path + " is too large (" + std::to_string(size) + " bytes)";
    case ReadStatus::CannotRead: return "cannot read " + path + ": " + detail;
  }
  return path + ": ?";
}

// ---- the file system read ----

namespace {

// Sets `missing` when nothing is at `path` (so a package may hold the name).
bool ReadFromFiles(const std::string& path, std::vector<uint8_t>& out, FileSystem::ReadError& error,
                   size_t maxBytes, bool& missing) {
  using Status = FileSystem::ReadStatus;
  missing = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    missing = errno == ENOENT || errno == ENOTDIR;
    return Fail(error, Status::CannotOpen, std::strerror(errno));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Fail(error, Status::CannotRead, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Fail(error, Status::NotAFile, FileSystem::KindOf(st.st_mode));
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes)
    return Fail(error, Status::TooLarge, {}, static_cast<uint64_t>(st.st_size));
  out.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(error, Status::CannotRead, std::strerror(errno));
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > maxBytes)  // it grew while it was read
      return Fail(error, Status::TooLarge, {}, out.size() + static_cast<size_t>(n));
    out.insert(out.end(), buf, buf + n);
  }
  return true;
}

}  // namespace

// ---- ReadAll ----

const char* FileSystem::KindOf(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

bool FileSystem::ReadAll(const std::string& path, std::vector<uint8_t>& out, ReadError& error, size_t maxBytes) {
  out.clear();
  error = {};
  bool missing = false;
  if (ReadFromFiles(path, out, error, maxBytes, missing)) return true;
  // A read that failed midway may have left some bytes behind.
  out.clear();
  if (!missing || path.empty() || path.front() == '/' || !S().package) return false;
  ReadError packageError;
  if (S().package(path, out, packageError, maxBytes)) {
    // The limit is checked again here, so a reader that ignores it still ends in TooLarge.
    if (out.size() <= maxBytes) {
      error = {};
      return true;
    }
    packageError = {ReadStatus::TooLarge, {}, out.size()};
  }
  out.clear();
  // A name in neither place keeps the file system's reason; anything else is the package's.
  if (packageError.status != ReadStatus::CannotOpen) error = std::move(packageError);
  return false;
}

void FileSystem::SetPackageReader(PackageReader reader) { S().package = std::move(reader); }
bool FileSystem::hasPackageReader() { return static_cast<bool>(S().package); }

// ---- the data folder ----

const std::string& FileSystem::dataFolder() { return S().dataFolder; }

void FileSystem::SetDataFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  S().dataFolder = std::move(folder);
}

std::string FileSystem::DataFile(std::string_view name) {
  const std::string& folder = S().dataFolder;
  if (folder.empty()) return std::string(name);
  std::string path = folder;
  // Only the root folder "/" still ends in a slash after SetDataFolder.
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string FileSystem::FindDataFolder(const std::string& programFolder, std::string_view name) {
  if (programFolder.empty()) return {};
  namespace fs = std::filesystem;
  fs::path program(programFolder);
  if (!program.has_filename()) program = program.parent_path();  // "/usr/bin/" -> "/usr/bin"
  const fs::path candidates[] = {program.parent_path() / "share" / "games" / name, program / "share" / "games" / name};
  for (const fs::path& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c, ec)) return c.lexically_normal().string();
  }
  return {};
}

// ---- durability ----

bool FileSystem::SyncFolder(const std::string& folder, std::string& error) {
  if (WebPage::inPage()) {
    WebPage::PersistData();
    return true;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  // Some file systems cannot sync a folder (EINVAL); the rename is then as safe as they get.
  if (!ok && errno == EINVAL) ok = true;
  if (!ok) error = "cannot sync the folder " + folder + ": " + std::strerror(errno);
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

}  // namespace engine
