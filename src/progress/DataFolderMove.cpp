#include "progress/DataFolderMove.h"

// Sections: the steps (with the test hook), comparing and copying, one entry, Run.

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/app/Debug.h"
#include "progress/AtomicFile.h"

namespace {

using Stage = DataFolderMove::Stage;
constexpr const char* kMovingSuffix = ".moving";

// ---- the steps ----

// One run: the hook, the tally and the problems so far.
struct Mover {
  const DataFolderMove::StageHook& hook;
  DataFolderMove::Outcome& outcome;

  // False when the test hook fails this step; errno then holds the error it plays.
  bool Allowed(Stage stage) const {
    if (!hook) return true;
    errno = 0;
    if (hook(stage)) return true;
    if (errno == 0) errno = EIO;
    return false;
  }
  // Records a failure from errno; returns false for the caller to pass on.
  bool Problem(const std::string& what) {
    outcome.problems.push_back(what + ": " + std::strerror(errno));
    return false;
  }
  void Sync(const std::string& folder) {
    std::string why;
    if (!AtomicFile::SyncFolder(folder, why)) outcome.problems.push_back(why + " (the move may not survive a power cut)");
  }
  bool Remove(const std::string& path) {
    if (!Allowed(Stage::RemoveSource) || ::unlink(path.c_str()) != 0) return Problem("cannot remove " + path);
    Sync(AtomicFile::FolderOf(path));
    return true;
  }
  bool Place(const std::string& moving, const std::string& to) {
    if (!Allowed(Stage::Place) || ::rename(moving.c_str(), to.c_str()) != 0) {
      Problem("cannot rename " + moving + " to " + to);
      ::unlink(moving.c_str());
      return false;
    }
    Sync(AtomicFile::FolderOf(to));
    return true;
  }

  bool Entry(const std::string& from, const std::string& to);
  bool Into(const std::string& from, const std::string& to, const struct stat& self);
  bool Beside(const std::string& from, const std::string& to, const struct stat& self);
  bool Folder(const std::string& from, const std::string& to);
  bool CopyFile(const std::string& from, const std::string& to, const struct stat& self);
  bool CopyLink(const std::string& from, const std::string& to, const std::string& target);
};

// ---- comparing and copying ----

// The names in `folder` (without "." and ".."), sorted, so a move goes in the same order
// every time; false when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return false;
  while (const dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return true;
}

bool ReadFully(int fd, char* buf, size_t size, size_t& got) {
  got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buf + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return true;
}

// Whether the two regular files hold the same bytes (false when either cannot be read).
bool SameBytes(const std::string& a, const std::string& b) {
  const int fa = ::open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  const int fb = ::open(b.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  bool same = fa >= 0 && fb >= 0;
  struct stat sa, sb;
  if (same) same = ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) &&
                   sa.st_size == sb.st_size;
  static constexpr size_t kChunk = 64u << 10;
  std::vector<char> x(same ? kChunk : 0), y(same ? kChunk : 0);
  while (same) {
    size_t nx = 0, ny = 0;
    if (!ReadFully(fa, x.data(), kChunk, nx) || !ReadFully(fb, y.data(), kChunk, ny) || nx != ny ||
        std::memcmp(x.data(), y.data(), nx) != 0) {
      same = false;
      break;
    }
    if (nx < kChunk) break;
  }
  if (fa >= 0) ::close(fa);
  if (fb >= 0) ::close(fb);
  return same;
}

// The link's target; false when it cannot be read.
bool LinkTarget(const std::string& path, std::string& target) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
  if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return false;
  target.assign(buf, static_cast<size_t>(n));
  return true;
}

// What a link at `path` points at, as an absolute path when the target is relative (taken
// from the folder the link is in).
std::string AbsoluteTarget(const std::string& path, const std::string& target) {
  if (!target.empty() && target[0] == '/') return target;
  return (std::filesystem::path(AtomicFile::FolderOf(path)) / target).lexically_normal().string();
}

bool WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A durable copy of the regular file `from` at `to` (made new: whatever was there is
// removed first), with its permissions and times.
bool Mover::CopyFile(const std::string& from, const std::string& to, const struct stat& self) {
  ::unlink(to.c_str());
  if (!Allowed(Stage::Copy)) return Problem("cannot copy " + from);
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return Problem("cannot open " + from);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, self.st_mode & 07777);
  if (out < 0) {
    ::close(in);
    return Problem("cannot create " + to);
  }
  std::vector<char> buf(64u << 10);
  bool ok = true;
  std::string what = "cannot copy " + from + " to " + to;
  for (;;) {
    size_t got = 0;
    if (!ReadFully(in, buf.data(), buf.size(), got)) {
      ok = false;
      what = "cannot read " + from;
      break;
    }
    if (got == 0) break;
    if (!WriteFully(out, buf.data(), got)) {
      ok = false;
      break;
    }
  }
  if (ok) {
    const struct timespec times[2] = {self.st_atim, self.st_mtim};
    ::futimens(out, times);  // the times only help the player; a failure costs nothing
    ok = ::fsync(out) == 0;
  }
  if (::close(out) != 0) ok = false;
  const int code = errno;
  ::close(in);
  errno = code;
  if (!ok) {
    Problem(what);
    ::unlink(to.c_str());
  }
  return ok;
}

bool Mover::CopyLink(const std::string& from, const std::string& to, const std::string& target) {
  ::unlink(to.c_str());
  if (!Allowed(Stage::Copy) || ::symlink(target.c_str(), to.c_str()) != 0)
    return Problem("cannot make the link " + to + " for " + from);
  return true;
}

// ---- one entry ----

// Moves `from` (not a folder that `to` also is) to the free name `to`.
bool Mover::Into(const std::string& from, const std::string& to, const struct stat& self) {
  const std::string moving = to + kMovingSuffix;
  if (S_ISLNK(self.st_mode)) {
    std::string target;
    if (!LinkTarget(from, target)) return Problem("cannot read the link " + from);
    if (target.empty() || target[0] != '/') {
      // A relative target means something else from the new folder: the link is made anew.
      if (!CopyLink(from, moving, AbsoluteTarget(from, target)) || !Place(moving, to)) return false;
      ++outcome.moved;
      return Remove(from);
    }
  }
  if (Allowed(Stage::Rename) && ::rename(from.c_str(), to.c_str()) == 0) {
    Sync(AtomicFile::FolderOf(to));
    Sync(AtomicFile::FolderOf(from));
    ::unlink(moving.c_str());  // a leftover of an earlier, interrupted copy
    if (S_ISDIR(self.st_mode)) {
      std::error_code ec;
      for (auto it = std::filesystem::recursive_directory_iterator(to, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_directory(ec)) ++outcome.moved;
    } else {
      ++outcome.moved;
    }
    return true;
  }
  if (errno != EXDEV) return Problem("cannot move " + from + " to " + to);
  // Another file system: copy, place, then remove the earlier one.
  if (S_ISDIR(self.st_mode)) {
    if (!Allowed(Stage::MakeFolder) || (::mkdir(to.c_str(), self.st_mode & 07777) != 0 && errno != EEXIST))
      return Problem("cannot make the folder " + to);
    return Folder(from, to);
  }
  if (S_ISLNK(self.st_mode)) {
    std::string target;
    if (!LinkTarget(from, target) || !CopyLink(from, moving, target)) return false;
  } else if (!CopyFile(from, moving, self)) {
    return false;
  }
  if (!Place(moving, to)) return false;
  ++outcome.moved;
  return Remove(from);
}

// `to` is taken by something else: `from` comes in as "<to>.moved-N", the first free N or
// the one that holds the same bytes already (a move cut short after placing it there).
bool Mover::Beside(const std::string& from, const std::string& to, const struct stat& self) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string candidate = to + ".moved-" + std::to_string(n);
    struct stat other;
    if (::lstat(candidate.c_str(), &other) != 0) {
      if (!Into(from, candidate, self)) return false;
      outcome.kept.push_back(candidate);
      return true;
    }
    if (S_ISREG(self.st_mode) && S_ISREG(other.st_mode) && SameBytes(from, candidate)) {
      outcome.kept.push_back(candidate);
      return Remove(from);
    }
  }
  errno = EEXIST;
  return Problem("no free name to move " + from + " under (1000 moved files already)");
}

bool Mover::Entry(const std::string& from, const std::string& to) {
  struct stat self, there;
  if (::lstat(from.c_str(), &self) != 0) return Problem("cannot look at " + from);
  if (!S_ISREG(self.st_mode) && !S_ISDIR(self.st_mode) && !S_ISLNK(self.st_mode)) {
    outcome.problems.push_back(from + " is not a file, a folder or a link: it is left where it is");
    return true;  // nothing of the player's is in it; it keeps nothing from moving
  }
  if (::lstat(to.c_str(), &there) != 0) return Into(from, to, self);
  if (self.st_dev == there.st_dev && self.st_ino == there.st_ino && S_ISDIR(self.st_mode))
    return true;  // one folder under two names (a link above it): it is in place already
  if (S_ISDIR(self.st_mode) && S_ISDIR(there.st_mode)) return Folder(from, to);
  if (S_ISREG(self.st_mode) && S_ISREG(there.st_mode) && SameBytes(from, to)) return Remove(from);
  if (S_ISLNK(self.st_mode) && S_ISLNK(there.st_mode)) {
    std::string a, b;
    if (LinkTarget(from, a) && LinkTarget(to, b) && AbsoluteTarget(from, a) == AbsoluteTarget(to, b)) return Remove(from);
  }
  return Beside(from, to, self);
}

// Moves every entry of the folder `from` into the folder `to`, then removes `from` when it
// is empty.
bool Mover::Folder(const std::string& from, const std::string& to) {
  std::vector<std::string> names;
  if (!ListFolder(from, names)) return Problem("cannot read the folder " + from);
  bool all = true;
  for (const std::string& name : names)
    if (!Entry(from + "/" + name, to + "/" + name)) all = false;
  if (!all) return false;
  if (!Allowed(Stage::RemoveFolder) || ::rmdir(from.c_str()) != 0) {
    // Something left on purpose (a FIFO) keeps the folder; that is no failure of the move.
    if (errno == ENOTEMPTY || errno == EEXIST) return true;
    return Problem("cannot remove the emptied folder " + from);
  }
  return true;
}

bool IsSettingsName(const std::string& name, const std::vector<std::string>& settings) {
  for (const std::string& s : settings)
    if (name == s || (name.size() > s.size() && name.compare(0, s.size(), s) == 0 && name[s.size()] == '.'))
      return true;
  return false;
}

}  // namespace

// ---- Run ----

// `folder` if it holds the first of `names`, else the earlier folder if that still holds
// one of them, else `folder`.
std::string FolderToUse(const std::string& from, const std::string& folder, const std::vector<std::string>& names) {
  struct stat st;
  if (names.empty() || ::lstat((folder + "/" + names.front()).c_str(), &st) == 0) return folder;
  for (const std::string& name : names)
    if (::lstat((from + "/" + name).c_str(), &st) == 0) return from;
  return folder;
}

DataFolderMove::Outcome DataFolderMove::Run(const std::string& from, const std::string& data,
                                            const std::string& settings, const Names& names, const StageHook& hook) {
  Outcome outcome;
  outcome.dataFolder = data;
  outcome.settingsFolder = settings;
  struct stat st;
  if (from.empty()) return outcome;
  if (::lstat(from.c_str(), &st) != 0) {
    // SDL's org folder, when a move removed the earlier folder but not yet the empty one above.
    if (errno == ENOENT) ::rmdir(AtomicFile::FolderOf(from).c_str());
    return outcome;
  }
  if (!S_ISDIR(st.st_mode)) return outcome;
  outcome.found = true;
  Mover mover{hook, outcome};
  // A new folder that is the earlier one under another name (a link the player made) holds
  // everything already; moving would only remove files.
  for (const std::string& target : {data, settings}) {
    struct stat t;
    if (::stat(target.c_str(), &t) == 0 && ::stat(from.c_str(), &st) == 0 && t.st_dev == st.st_dev &&
        t.st_ino == st.st_ino) {
      outcome.problems.push_back(target + " is the earlier folder itself: nothing is moved");
      for (const std::string& problem : outcome.problems)
        engine::Debug::LogWarning("Moving the earlier folder " + from + ": " + problem + ".");
      return outcome;
    }
  }

  std::vector<std::string> entries;
  if (!ListFolder(from, entries)) {
    mover.Problem("cannot read the folder " + from);
    outcome.dataMoved = outcome.settingsMoved = false;
  }
  for (const std::string& name : entries) {
    const bool isSettings = IsSettingsName(name, names.settings);
    if (!mover.Entry(from + "/" + name, (isSettings ? settings : data) + "/" + name))
      (isSettings ? outcome.settingsMoved : outcome.dataMoved) = false;
  }
  if (outcome.dataMoved && outcome.settingsMoved) {
    // The earlier folder and SDL's org folder above it, when nothing is left in them.
    const std::string org = AtomicFile::FolderOf(from);
    for (const std::string& folder : {from, org})
      if (!mover.Allowed(Stage::RemoveFolder) || ::rmdir(folder.c_str()) != 0) break;
    if (::lstat(from.c_str(), &st) != 0) mover.Sync(AtomicFile::FolderOf(org));
  }
  outcome.dataFolder = FolderToUse(from, data, names.save);
  outcome.settingsFolder = FolderToUse(from, settings, names.settings);

  if (outcome.moved > 0 || !outcome.kept.empty())
    engine::Debug::Log("Moved " + std::to_string(outcome.moved) + " files of the earlier folder " + from + " into " +
                       data + " and " + settings + ".");
  for (const std::string& kept : outcome.kept)
    engine::Debug::LogWarning("A file of the earlier folder " + from + " had a name already taken: it is kept as " +
                              kept + ".");
  for (const std::string& problem : outcome.problems)
    engine::Debug::LogWarning("Moving the earlier folder " + from + ": " + problem + ".");
  return outcome;
}
