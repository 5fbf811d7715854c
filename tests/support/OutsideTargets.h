#pragma once
// Places a link at a file's place may lead to that the game must never follow, and a record
// of everything there that proves nothing was renamed, created or written through them.
//
// The targets live in a scratch folder of their own ("outside": a folder, a FIFO, a file,
// a name not taken and a device), beside the test's own data folder. The device is a node
// made there (the null device's numbers) where the system allows it (as root), so that a
// game that renames or writes through such a link harms only the scratch folder; elsewhere
// it is /dev/null, which a program that may not make device nodes cannot rename either. The
// record checks /dev for any name made beside "null" too.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/ScratchFolder.h"

namespace testing_support {

class OutsideTargets {
 public:
  struct Target {
    const char* what;
    std::string link;  // what the link holds
  };

  OutsideTargets() {
    const std::string& at = m_Folder.path();
    std::filesystem::create_directory(at + "/folder");
    ::mkfifo((at + "/pipe").c_str(), 0600);
    std::ofstream(at + "/file.bin", std::ios::binary) << "not the game's";
    m_Device = ::mknod((at + "/device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? at + "/device" : "/dev/null";
  }

  bool ok() const { return !m_Folder.path().empty(); }
  const std::string& path() const { return m_Folder.path(); }

  // Every target, and a loop for a link named `name` (which points at itself).
  std::vector<Target> Targets(const std::string& name) const {
    const std::string& at = m_Folder.path();
    return {
        {"a folder outside", at + "/folder"},
        {"a FIFO outside", at + "/pipe"},
        {"a device", m_Device},
        {"a file outside", at + "/file.bin"},
        {"a name not taken outside", at + "/nothing.bin"},
        {"a loop", name},
    };
  }

  // The outside folder and everything in it (names, kinds, sizes, contents, change times:
  // a rename, a new name or a write in it shows), and every
  // name beside /dev/null that begins with "null".
  std::string Record() const {
    std::ostringstream out;
    std::error_code ec;
    std::vector<std::filesystem::path> entries{m_Folder.path()};
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_Folder.path(), ec)) entries.push_back(e.path());
    for (const std::filesystem::path& e : entries) {
      struct stat st {};
      ::lstat(e.c_str(), &st);
      out << e.string() << ' ' << st.st_mode << ' ' << st.st_size << ' ' << st.st_ctim.tv_sec << '.'
          << st.st_ctim.tv_nsec;
      if (S_ISREG(st.st_mode)) {
        std::ifstream in(e, std::ios::binary);
        out << ' ' << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      out << '\n';
    }
    for (const auto& e : std::filesystem::directory_iterator("/dev", ec))
      if (e.path().filename().string().rfind("null", 0) == 0) out << e.path().string() << '\n';
    struct stat null {};
    ::stat("/dev/null", &null);
    out << "/dev/null " << null.st_mode << ' ' << null.st_rdev << '\n';
    return out.str();
  }

 private:
  ScratchFolder m_Folder{"alley-outside"};
  std::string m_Device;
};

}  // namespace testing_support
