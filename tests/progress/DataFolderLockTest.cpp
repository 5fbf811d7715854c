// One program at a time on a data folder: a second lock finds the folder in use (in this
// process or another), the lock goes with its holder however that ends, and a lock file
// that is a link or no file is never followed or locked.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "progress/DataFolderLock.h"
#include "support/OutsideTargets.h"
#include "support/ScratchFolder.h"

namespace {

using Result = DataFolderLock::Result;

TEST(DataFolderLock, ASecondHolderFindsTheFolderInUseUntilTheFirstLetsGo) {
  testing_support::ScratchFolder folder("alley-lock");
  ASSERT_FALSE(folder.path().empty());
  std::string why;
  auto first = std::make_unique<DataFolderLock>();
  ASSERT_EQ(first->Take(folder.path(), why), Result::Held) << why;
  EXPECT_EQ(first->Take(folder.path(), why), Result::Held) << "taking it again does nothing";
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() + "/" + DataFolderLock::k_FileName));

  DataFolderLock second;
  EXPECT_EQ(second.Take(folder.path(), why), Result::InUse);
  EXPECT_NE(why.find("in use by another copy of the game"), std::string::npos) << why;
  EXPECT_FALSE(second.held());
  first.reset();
  EXPECT_EQ(second.Take(folder.path(), why), Result::Held) << why;
}

// Another process holds it until it ends, even when it ends without any clean-up.
TEST(DataFolderLock, AnotherProgramsLockGoesWithItHoweverItEnds) {
  testing_support::ScratchFolder folder("alley-lock");
  ASSERT_FALSE(folder.path().empty());
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    DataFolderLock lock;
    std::string why;
    const char held = lock.Take(folder.path(), why) == Result::Held ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    char c;
    (void)!::read(go[0], &c, 1);
    ::_exit(0);  // no destructor runs: the system drops the lock
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  DataFolderLock lock;
  std::string why;
  EXPECT_EQ(lock.Take(folder.path(), why), Result::InUse);
  (void)!::write(go[1], "x", 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(lock.Take(folder.path(), why), Result::Held) << why;
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

// A lock file that is a link (wherever it leads) or not a regular file is neither followed
// nor locked, and a folder that is not there has no lock: nothing is made anywhere.
TEST(DataFolderLock, ALinkOrSomethingElseAtTheLockFilesPlaceIsNeverFollowed) {
  testing_support::ScratchFolder folder("alley-lock");
  testing_support::OutsideTargets outside;
  ASSERT_FALSE(folder.path().empty());
  ASSERT_TRUE(outside.ok());
  const std::string lockFile = folder.path() + "/" + DataFolderLock::k_FileName;
  const std::string before = outside.Record();
  for (const auto& t : outside.Targets(DataFolderLock::k_FileName)) {
    SCOPED_TRACE(t.what);
    std::filesystem::remove(lockFile);
    std::filesystem::create_symlink(t.link, lockFile);
    DataFolderLock lock;
    std::string why;
    EXPECT_EQ(lock.Take(folder.path(), why), Result::Unavailable);
    EXPECT_TRUE(std::filesystem::is_symlink(lockFile));
  }
  std::filesystem::remove(lockFile);
  ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
  DataFolderLock lock;
  std::string why;
  EXPECT_EQ(lock.Take(folder.path(), why), Result::Unavailable);
  EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
  EXPECT_EQ(lock.Take(folder.path() + "/missing", why), Result::Unavailable);
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/missing"));
  EXPECT_EQ(outside.Record(), before);
}

}  // namespace
