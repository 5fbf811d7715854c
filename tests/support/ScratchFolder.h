#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes (made writable again first, for a test that took its permissions away).
// path() is empty when the folder could not be made.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace testing_support {

class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix = "alley-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) m_Path = pattern;
  }
  ~ScratchFolder() {
    if (m_Path.empty()) return;
    std::error_code ec;
    std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_Path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return m_Path; }
  // The path of `name` inside the folder.
  std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

 private:
  std::string m_Path;
};

}  // namespace testing_support
