#include "DataFolder.h"

#include <stdlib.h>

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
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "alley-sim-XXXXXX").string();
  if (::mkdtemp(pattern.data())) {
    m_Path = pattern;
    m_Fresh = true;
  }
}

DataFolder::~DataFolder() {
  std::error_code ec;
  if (m_Fresh) std::filesystem::remove_all(m_Path, ec);
}

}  // namespace sim
