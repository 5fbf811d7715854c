#pragma once
// The persistent data folder of the run: the one --data-dir names (made when missing; one
// that cannot be used ends the program with status 2), or else a fresh one, removed when
// the run is over.

#include <string>

namespace sim {

class DataFolder {
 public:
  explicit DataFolder(const std::string& given);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Empty when a fresh folder could not be made.
  const std::string& path() const { return m_Path; }

 private:
  std::string m_Path;
  bool m_Fresh = false;  // made here, and removed with this
};

}  // namespace sim
