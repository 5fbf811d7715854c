#pragma once
// The persistent data folder of the run: the one --data-dir names (made when missing; one
// that cannot be used ends the program with status 2), or else a fresh one, removed when
// the run is over. The folder is locked for the run (DataFolderLock), as the game locks
// its own: a folder the game (or another run) is using is not used.

#include <string>

#include "progress/DataFolderLock.h"

namespace sim {

class DataFolder {
 public:
  explicit DataFolder(const std::string& given);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Empty when a fresh folder could not be made.
  const std::string& path() const { return m_Path; }
  // Why the folder may not be used (another copy of the game holds it); empty when it may.
  const std::string& inUse() const { return m_InUse; }

 private:
  std::string m_Path;
  bool m_Fresh = false;  // made here, and removed with this
  DataFolderLock m_Lock;
  std::string m_InUse;
};

}  // namespace sim
