// Moving an earlier version's folder into the data and settings folders: every file lands
// in its folder and the earlier folders go; a process killed, or a disk failing, at any step
// (on one file system, and across two) loses nothing and the next start finishes the move;
// taken names keep both files; links keep pointing at their files; odd entries stay put.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "progress/DataFolderMove.h"
#include "progress/SaveTestSupport.h"

namespace {

using namespace save_test;
namespace fs = std::filesystem;
using Stage = DataFolderMove::Stage;
using Layout = std::map<std::string, Bytes>;  // relative path -> bytes

const DataFolderMove::Names kNames = {{"settings.json"}, {"save.bin", "save.bin.tmp", "save.bin.bak", "save.bin.bak.tmp"}};

class DataFolderMoveTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    earlier = folder / "share/AlleyRunner/AlleyRunner";
    data = folder / "share/alley-runner";
    settings = folder / "config/alley-runner";
    RecordFields fields;
    fields.coins = 4321;
    files = {
        {"save.bin", fields.Build()},
        {"save.bin.bak", RecordFields{}.Build()},
        {"save.bin.damaged-1", Bytes{1, 2, 3}},
        {"settings.json", Text("{\"version\": 1, \"largeText\": true}\n")},
        {"settings.json.damaged-1", Text("{")},
        {"replays/last.run", Bytes(3000, 7)},
        {"replays/best.run", Bytes(200000, 9)},  // more than one copy chunk
        {"screenshot-1.png", Bytes{0x89, 'P', 'N', 'G'}},
    };
  }
  static Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
  // Where a file of the earlier folder belongs.
  std::string Home(const std::string& name) const {
    return (name.rfind("settings.json", 0) == 0 ? settings : data) + "/" + name;
  }
  void LayOut() {
    fs::remove_all(folder / "share");
    fs::remove_all(folder / "config");
    fs::create_directories(data);
    fs::create_directories(settings);
    for (const auto& [name, bytes] : files) {
      fs::create_directories(fs::path(earlier + "/" + name).parent_path());
      WriteBytes(earlier + "/" + name, bytes);
    }
  }
  DataFolderMove::Outcome Move(const DataFolderMove::StageHook& hook = {}) {
    return DataFolderMove::Run(earlier, data, settings, kNames, hook);
  }
  // Every file is somewhere, whole: in the earlier folder or in its new home.
  void ExpectNothingLost() {
    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(name);
      const bool before = FileExists(earlier + "/" + name) && ReadBytes(earlier + "/" + name) == bytes;
      const bool after = FileExists(Home(name)) && ReadBytes(Home(name)) == bytes;
      EXPECT_TRUE(before || after);
    }
  }
  void ExpectAllMoved() {
    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(name);
      EXPECT_EQ(ReadBytes(Home(name)), bytes);
    }
    EXPECT_FALSE(FileExists(earlier));
    EXPECT_FALSE(FileExists(folder / "share/AlleyRunner")) << "SDL's org folder goes too";
    for (const auto& e : fs::recursive_directory_iterator(folder.path()))
      EXPECT_EQ(e.path().string().find(".moving"), std::string::npos) << e.path();
  }

  std::string earlier, data, settings;
  Layout files;
};

TEST_F(DataFolderMoveTest, EveryFileGoesToItsFolderAndTheEarlierFoldersGo) {
  LayOut();
  const DataFolderMove::Outcome out = Move();
  EXPECT_TRUE(out.found);
  EXPECT_TRUE(out.dataMoved && out.settingsMoved);
  EXPECT_EQ(out.moved, static_cast<int>(files.size()));
  EXPECT_TRUE(out.problems.empty()) << out.problems.front();
  EXPECT_EQ(out.dataFolder, data);
  EXPECT_EQ(out.settingsFolder, settings);
  ExpectAllMoved();
  engine::Application::SetPersistentDataPath(data);
  EXPECT_EQ(Created().coins, 4321) << "the game reads the moved save";

  const DataFolderMove::Outcome again = Move();
  EXPECT_FALSE(again.found) << "the next start has nothing to move";
}

// The process dies, or the disk fails, at each step of the move in turn, on one file system
// and (rename refused with EXDEV) across two: every file is still there, whole, and the next
// start moves the rest. A failed step leaves its part of the move unfinished, never claimed.
TEST_F(DataFolderMoveTest, AKillOrAFailureAtEveryStepLosesNothingAndTheNextStartFinishes) {
  struct Mode {
    const char* what;
    bool kill;
    bool acrossFileSystems;
  } modes[] = {{"killed", true, false}, {"killed, across file systems", true, true},
               {"failed", false, false}, {"failed, across file systems", false, true}};
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.what);
    auto across = [&](Stage s) {
      if (mode.acrossFileSystems && s == Stage::Rename) {
        errno = EXDEV;
        return false;
      }
      return true;
    };
    bool finished = false;
    for (int step = 1; !finished && step < 400; ++step) {
      SCOPED_TRACE(step);
      LayOut();
      int calls = 0;
      auto hook = [&](Stage s) {
        if (++calls == step) {
          if (mode.kill) ::_exit(0);  // dies here, with no clean-up of any kind
          errno = EIO;
          return false;
        }
        return across(s);
      };
      if (mode.kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          Move(hook);
          ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        finished = WEXITSTATUS(status) == 3;
      } else {
        const DataFolderMove::Outcome out = Move(hook);
        finished = calls < step;
        // The folders the game uses this time hold the save and the settings.
        EXPECT_EQ(ReadBytes(out.dataFolder + "/save.bin"), files["save.bin"]);
        EXPECT_EQ(ReadBytes(out.settingsFolder + "/settings.json"), files["settings.json"]);
        if (out.dataMoved) {
          for (const auto& [name, bytes] : files) {
            if (Home(name).rfind(data, 0) == 0) {
              EXPECT_EQ(ReadBytes(Home(name)), bytes) << name;
            }
          }
        }
      }
      ExpectNothingLost();
      const DataFolderMove::Outcome next = Move(across);  // the next start
      EXPECT_TRUE(next.dataMoved && next.settingsMoved);
      ExpectAllMoved();
    }
    EXPECT_TRUE(finished) << "a run without a kill or failure was reached";
  }
  engine::Application::SetPersistentDataPath(data);
  EXPECT_EQ(Created().coins, 4321);
  EXPECT_FALSE(FileExists(data + "/save.bin.damaged-2")) << "the moved save was never taken for damage";
}

// A name already taken in the new folder: the file there stays, the earlier one comes in
// beside it (once, however often the move runs); an identical file is simply in place.
TEST_F(DataFolderMoveTest, ATakenNameKeepsBothFiles) {
  files = {{"save.bin", Bytes{1}}, {"same.bin", Bytes{2}}, {"replays/best.run", Bytes{3}}};
  LayOut();
  WriteBytes(data + "/save.bin", Bytes{9});
  WriteBytes(data + "/same.bin", Bytes{2});
  fs::create_directories(data + "/replays");
  WriteBytes(data + "/replays/best.run", Bytes{8});
  WriteBytes(data + "/replays/best.run.moved-1", Bytes{7});  // taken by another file too

  const DataFolderMove::Outcome out = Move();
  EXPECT_TRUE(out.dataMoved);
  EXPECT_EQ(ReadBytes(data + "/save.bin"), Bytes{9});
  EXPECT_EQ(ReadBytes(data + "/save.bin.moved-1"), Bytes{1});
  EXPECT_EQ(ReadBytes(data + "/same.bin"), Bytes{2});
  EXPECT_FALSE(FileExists(data + "/same.bin.moved-1"));
  EXPECT_EQ(ReadBytes(data + "/replays/best.run"), Bytes{8});
  EXPECT_EQ(ReadBytes(data + "/replays/best.run.moved-1"), Bytes{7});
  EXPECT_EQ(ReadBytes(data + "/replays/best.run.moved-2"), Bytes{3});
  EXPECT_EQ(out.kept, (std::vector<std::string>{data + "/replays/best.run.moved-2", data + "/save.bin.moved-1"}));
  EXPECT_FALSE(FileExists(earlier));
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "it is kept as"));

  // The same earlier file again (an old version ran in between): no second copy.
  fs::create_directories(earlier);
  WriteBytes(earlier + "/save.bin", Bytes{1});
  Move();
  EXPECT_FALSE(FileExists(data + "/save.bin.moved-2"));
  EXPECT_FALSE(FileExists(earlier));
}

// A link keeps pointing at its file from the new folder (a relative one is made absolute),
// across file systems too; a FIFO stays where it is and holds nothing up.
TEST_F(DataFolderMoveTest, LinksKeepTheirFilesAndOddEntriesStay) {
  files = {};
  for (bool across : {false, true}) {
    SCOPED_TRACE(across);
    LayOut();
    fs::create_directories(earlier);
    fs::create_directories(folder / "elsewhere");
    WriteBytes(folder / "elsewhere/real.bin", Bytes{5});
    fs::create_symlink("../../../elsewhere/real.bin", earlier + "/save.bin");
    fs::create_symlink(folder / "elsewhere/real.bin", earlier + "/save.bin.bak");
    ASSERT_EQ(::mkfifo((earlier + "/pipe").c_str(), 0600), 0);
    const DataFolderMove::Outcome out = Move([&](Stage s) {
      if (across && s == Stage::Rename) {
        errno = EXDEV;
        return false;
      }
      return true;
    });
    EXPECT_TRUE(out.dataMoved && out.settingsMoved);
    for (const char* name : {"save.bin", "save.bin.bak"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(fs::is_symlink(data + "/" + name));
      EXPECT_EQ(fs::read_symlink(data + "/" + name), fs::path(folder / "elsewhere/real.bin"));
      EXPECT_EQ(ReadBytes(data + "/" + name), Bytes{5});
    }
    EXPECT_TRUE(fs::is_fifo(earlier + "/pipe"));
    EXPECT_FALSE(FileExists(data + "/pipe"));
    EXPECT_EQ(out.problems.size(), 1u);
    fs::remove(earlier + "/pipe");
  }
}

// No earlier folder: nothing to do. A new folder that is the earlier one under another name
// (a link): nothing is removed.
TEST_F(DataFolderMoveTest, NoEarlierFolderOrTheSameFolderMovesNothing) {
  fs::create_directories(data);
  fs::create_directories(settings);
  EXPECT_FALSE(Move().found);

  files = {{"save.bin", Bytes{1}}};
  LayOut();
  fs::remove(data);
  fs::create_symlink(earlier, data);
  const DataFolderMove::Outcome out = Move();
  EXPECT_TRUE(out.found);
  EXPECT_EQ(out.moved, 0);
  EXPECT_EQ(ReadBytes(earlier + "/save.bin"), Bytes{1});
}

}  // namespace
