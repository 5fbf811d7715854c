// Reading files: what the file system read accepts and refuses (without ever waiting on a
// FIFO), the limit, when the package reader is asked and whose reason a failure carries, and
// finding the data folder of an installed program and of one in the build folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/FileSystem.h"
#include "support/ScratchFolder.h"

using namespace engine;
using Status = FileSystem::ReadStatus;
namespace fs = std::filesystem;

namespace {

// Each test builds real files in its own scratch folder, calls the static functions of FileSystem
// and compares the result with a table of cases or a fixed path. The scratch folder is a fixture
// member, so no test sees another's files. The package reader and the data folder are set through
// static calls and would outlast a test, so TearDown resets both. The read tests pass a limit of
// 64 bytes and check the returned flag, the status and either the bytes or the reason.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(scratch.path().empty()); }
  void TearDown() override {
    FileSystem::SetPackageReader(nullptr);
    FileSystem::SetDataFolder("");
  }
  // Creates missing parent folders first, so a name such as "fonts/real.ttf" works in an empty
  // scratch folder. Returns the full path.
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = scratch.path() + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the caller reads it. Binary mode keeps them unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // `path` as seen from the working folder, for names that are not absolute.
  static std::string Relative(const std::string& path) { return fs::relative(path, fs::current_path()).string(); }

  testing_support::ScratchFolder scratch;
};

std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

TEST_F(FileSystemTest, ReadsRegularFilesAndRefusesEverythingElseWithTheReason) {
  Put("save.bin", "twelve bytes");
  Put("empty", "");
  Put("limit", std::string(64, 'x'));
  // One byte past the limit: 64 bytes are still read, 65 give TooLarge.
  Put("over", std::string(65, 'x'));
  fs::create_directory(scratch.path() + "/folder");
  // Owner read and write are granted, so the refusal below comes from the file's type and not from
  // its permissions.
  ASSERT_EQ(::mkfifo((scratch.path() + "/fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    Status status;
    std::string detail;  // or the bytes read
    // Stays 0 except for TooLarge, where the error also reports the file's size, 65 here.
    uint64_t size = 0;
  };
  const std::string s = scratch.path() + "/";
  const Case cases[] = {
      {s + "save.bin", Status::Ok, "twelve bytes"},
      {s + "empty", Status::Ok, ""},
      {s + "limit", Status::Ok, std::string(64, 'x')},
      {s + "over", Status::TooLarge, "", 65},
      {s + "missing", Status::CannotOpen, "No such file or directory"},
      {s + "save.bin/inside", Status::CannotOpen, "Not a directory"},
      {s + "folder", Status::NotAFile, "a folder"},
      {s + "fifo", Status::NotAFile, "a FIFO"},  // no writer: a blocking open would hang here
      {"/dev/null", Status::NotAFile, "a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts with old content to show that a read replaces it and a failure clears it. Without it,
    // the "empty" case would pass even if the buffer were never touched.
    std::vector<uint8_t> out{'o', 'l', 'd'};
    FileSystem::ReadError e;
    const bool ok = FileSystem::ReadAll(c.path, out, e, 64);
    EXPECT_EQ(ok, c.status == Status::Ok);
    EXPECT_EQ(e.status, c.status);
    if (ok) {
      EXPECT_EQ(Text(out), c.detail);
    } else {
      EXPECT_TRUE(out.empty());
      EXPECT_EQ(e.detail, c.detail);
      EXPECT_EQ(e.size, c.size);
    }
  }
}

TEST_F(FileSystemTest, AsksThePackageOnlyForRelativeNamesTheFileSystemLacks) {
  const std::string real = Put("fonts/real.ttf", "from the disk");
  std::vector<std::string> asked;
  // The lambda holds `asked` by reference, so it must not be called once this test body has
  // returned.
  FileSystem::SetPackageReader([&](const std::string& name, std::vector<uint8_t>& out, FileSystem::ReadError& e,
                                   size_t) {
    asked.push_back(name);
    if (name == "fonts/packed.ttf") {
      out.assign({'p', 'k'});
      return true;
    }
    if (name == "fonts/torn.ttf") {
      // This reason reaches the caller, because the package had the file but could not deliver it.
      e = {Status::CannotRead, "the stream ended early", 0};
      return false;
    }
    if (name == "fonts/huge.ttf") {  // a reader that ignores the limit is held to it all the same
      out.assign(100, 'h');
      return true;
    }
    // This text never reaches the caller: for "fonts/absent.ttf" the file system's own "No such
    // file or directory" is expected instead.
    e = {Status::CannotOpen, "not in the package", 0};
    return false;
  });
  struct Case {
    std::string path;
    Status status;
    std::string result;  // the bytes, or the reason
    bool asksPackage;
  };
  const Case cases[] = {
      {"fonts/packed.ttf", Status::Ok, "pk", true},
      {Relative(real), Status::Ok, "from the disk", false},
      {real, Status::Ok, "from the disk", false},
      {scratch.path() + "/fonts/packed.ttf", Status::CannotOpen, "No such file or directory", false},
      {"fonts/absent.ttf", Status::CannotOpen, "No such file or directory", true},
      {"fonts/torn.ttf", Status::CannotRead, "the stream ended early", true},
      {"fonts/huge.ttf", Status::TooLarge, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, so a call made for an earlier path cannot count for this one.
    asked.clear();
    std::vector<uint8_t> out;
    FileSystem::ReadError e;
    EXPECT_EQ(FileSystem::ReadAll(c.path, out, e, 64), c.status == Status::Ok);
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(c.status == Status::Ok ? Text(out) : e.detail, c.result);
    EXPECT_EQ(!asked.empty(), c.asksPackage);
  }
}

TEST_F(FileSystemTest, DataFilesAreNamedInsideTheDataFolderOrByThemselves) {
  EXPECT_EQ(FileSystem::DataFile("fonts/DejaVuSans.ttf"), "fonts/DejaVuSans.ttf");
  // Both trailing slashes are dropped, so joined names get exactly one separator.
  FileSystem::SetDataFolder("/opt/game/share/alley-runner//");
  EXPECT_EQ(FileSystem::dataFolder(), "/opt/game/share/alley-runner");
  EXPECT_EQ(FileSystem::DataFile("fonts/DejaVuSans.ttf"), "/opt/game/share/alley-runner/fonts/DejaVuSans.ttf");
  // The root is the edge case of that trimming: the result must be "/a", neither "a" nor "//a".
  FileSystem::SetDataFolder("/");
  EXPECT_EQ(FileSystem::DataFile("a"), "/a");
}

TEST_F(FileSystemTest, FindsTheDataFolderOfAnInstalledProgramBeforeABuildFolderOne) {
  const std::string root = scratch.path();
  struct Case {
    const char* name;
    std::vector<std::string> folders;  // made under the scratch folder
    std::string program;               // under the scratch folder
    std::string found;                 // under the scratch folder; "" for none
  };
  const Case cases[] = {
      {"installed game", {"usr/games", "usr/share/games/alley-runner"}, "usr/games", "usr/share/games/alley-runner"},
      {"installed tool", {"usr/bin", "usr/share/games/alley-runner"}, "usr/bin", "usr/share/games/alley-runner"},
      {"installed, given with a slash", {"usr/bin", "usr/share/games/alley-runner"}, "usr/bin/",
       "usr/share/games/alley-runner"},
      {"build folder", {"build/share/games/alley-runner"}, "build", "build/share/games/alley-runner"},
      {"both", {"p/bin/share/games/alley-runner", "p/share/games/alley-runner"}, "p/bin", "p/share/games/alley-runner"},
      {"outside share/games", {"o/bin", "o/share/alley-runner"}, "o/bin", ""},
      {"another game's data", {"q/bin", "q/share/other-game"}, "q/bin", ""},
      {"a file, not a folder", {"r/bin", "r/share/games"}, "r/bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& f : c.folders) fs::create_directories(root + "/" + f);
    if (std::string(c.name) == "a file, not a folder") std::ofstream(root + "/r/share/games/alley-runner") << "x";
    const std::string found = FileSystem::FindDataFolder(root + "/" + c.program, "alley-runner");
    EXPECT_EQ(found, c.found.empty() ? std::string() : root + "/" + c.found);
  }
  EXPECT_EQ(FileSystem::FindDataFolder("", "alley-runner"), "");
}

}  // namespace
