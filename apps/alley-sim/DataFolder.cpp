#include "DataFolder.h"

#include <stdlib.h>

#include <cstdio>

#include <filesystem>
#include <system_error>

#include "SimOptions.h"

namespace sim {

DataFolder::DataFolder(const std::string& given) {
  if (!given.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(given, ec);
    if (ec) Fail("cannot use the data folder " + given + ": " + ec.message());
    m_Path = given;
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "alley-sim-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    m_Path = pattern;
    m_Fresh = true;
  }
  std::string why;
  switch (m_Lock.Take(m_Path, why)) {
    case DataFolderLock::Result::Held: break;
    case DataFolderLock::Result::InUse: m_InUse = "the data folder " + m_Path + " is in use by another copy of the game"; break;
    case DataFolderLock::Result::Unavailable:
      std::fprintf(stderr, "alley-sim: warning: the data folder is not locked (%s)\n", why.c_str());
      break;
  }
}

DataFolder::~DataFolder() {
  std::error_code ec;
  if (m_Fresh) std::filesystem::remove_all(m_Path, ec);
}

}  // namespace sim
