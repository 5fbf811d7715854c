#pragma once
// One program at a time on a data folder: the game and the tools that play in one (alley-sim
// --data-dir) hold an advisory lock (flock) on the file "alley-runner.lock" in it for as
// long as they run. Two programs saving into one folder would replace each other's saves
// and trip over each other's temporary files; the second one to start finds the lock taken
// and stops before it touches anything.
//
// The lock goes with the object, or with the process however it ends (a crash, a kill):
// the system drops it, so a stale lock file never keeps the game out. The file itself stays
// (removing it would let a third program lock a new file while the second still holds the
// old one). It is opened without following a link, and only a regular file is locked.

#include <string>

class DataFolderLock {
 public:
  static constexpr const char* k_FileName = "alley-runner.lock";

  enum class Result {
    Held,         // this object holds the folder now
    InUse,        // another program (or another lock in this one) holds it
    Unavailable,  // no lock could be taken (the folder cannot be written, the file is no file)
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock on `folder`, making the lock file when it is missing; `why` says what
  // went wrong for InUse and Unavailable. Taking it again while held does nothing.
  Result Take(const std::string& folder, std::string& why);
  bool held() const { return m_Fd >= 0; }

 private:
  int m_Fd = -1;
};
