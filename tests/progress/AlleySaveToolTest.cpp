// The alley-save tool, run as players and support run it: its JSON, its exit statuses, and
// that a file it cannot read leaves nothing written. It runs the binary built beside this
// test program (CTest runs tests in the build folder).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "progress/SaveTestSupport.h"

namespace {

using namespace save_test;

class AlleySaveTool : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    tool = std::filesystem::absolute("alley-save").string();
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "alley-save is not built beside the tests";
  }
  // Runs the tool; stdout and stderr land in files of `logs`.
  int Run(const std::string& args) {
    const std::string cmd = "'" + tool + "' " + args + " >'" + (logs / "out.txt") + "' 2>'" +
                            (logs / "err.txt") + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() { return Text(logs / "out.txt"); }
  std::string Err() { return Text(logs / "err.txt"); }
  static std::string Text(const std::string& path) {
    const Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
  }
  std::string tool;
  ScratchFolder logs{"alley-save-logs"};  // the tool's output, apart from the folder it works on
};

TEST_F(AlleySaveTool, DumpPrintsTheRecordAsTheGameReadsIt) {
  RecordFields fields;
  fields.version = 10;  // no tutorial flag yet; the name migration applies
  fields.characters = {"Alley Tom", "Rascal Racoon"};
  fields.missions = {{1, 250.0f, 2000.0f, 2}, {2, 0.1f, 20.0f, 1}};
  WriteBytes(folder / "in.bin", fields.Build());
  ASSERT_EQ(Run("dump '" + (folder / "in.bin") + "'"), 0) << Err();
  const std::string out = Out();
  const auto j = nlohmann::json::parse(out);
  EXPECT_EQ(j["version"], 10);
  EXPECT_EQ(j["coins"], 1234);
  EXPECT_EQ(j["consumables"], nlohmann::json::parse(R"({"1": 2, "4": 1})"));
  EXPECT_EQ(j["characters"], nlohmann::json::parse(R"(["Alley Tom", "Rascal Raccoon"])"));
  EXPECT_EQ(j["highscores"][0], nlohmann::json::parse(R"({"name": "Ann", "score": 900})"));
  EXPECT_EQ(j["missions"][1]["type"], 2);
  EXPECT_EQ(j["missions"][1]["reward"], 1);
  EXPECT_EQ(static_cast<float>(j["missions"][1]["progress"].get<double>()), 0.1f);
  EXPECT_NE(out.find("\"progress\": 0.1,"), std::string::npos) << "shortest float text";
  EXPECT_EQ(j["tutorialDone"], false) << "not in a version-10 file: the default";
  EXPECT_EQ(j["previousName"], "Zed");
  for (const char* key : {"usedCharacter", "characterAccessories", "themes", "usedTheme",
                          "premium", "licenceAccepted", "masterVolume", "musicVolume",
                          "masterSFXVolume", "ftueLevel", "rank"})
    EXPECT_TRUE(j.contains(key)) << key;
}

TEST_F(AlleySaveTool, DumpWritesTheUnsetVolumeSoItReadsBackExactly) {
  RecordFields fields;
  fields.version = 8;  // volumes not carried: the lowest float
  WriteBytes(folder / "in.bin", fields.Build());
  ASSERT_EQ(Run("dump '" + (folder / "in.bin") + "'"), 0);
  EXPECT_NE(Out().find("\"masterVolume\": -3.4028235e+38"), std::string::npos) << Out();
  const auto j = nlohmann::json::parse(Out());
  EXPECT_EQ(static_cast<float>(j["masterVolume"].get<double>()), PlayerData::k_UnsetVolume);
}

TEST_F(AlleySaveTool, UnreadableFilesGiveOneLineAndStatusOneAndWriteNothing) {
  const Bytes full = RecordFields{}.Build();
  WriteBytes(folder / "cut.bin", Bytes(full.begin(), full.begin() + 30));
  RecordFields old;
  old.version = 5;
  WriteBytes(folder / "old.bin", old.Build());
  for (const char* name : {"cut.bin", "old.bin", "missing.bin"}) {
    SCOPED_TRACE(name);
    const auto before = std::distance(std::filesystem::directory_iterator(folder.path()), {});
    EXPECT_EQ(Run(std::string("dump '") + (folder / name) + "'"), 1);
    const std::string err = Err();
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(Out().empty());
    EXPECT_EQ(Run(std::string("resave '") + (folder / name) + "' '" + (folder / "o.bin") + "'"), 1);
    EXPECT_FALSE(FileExists(folder / "o.bin"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), before)
        << "nothing is written, not even beside the file";
  }
}

TEST_F(AlleySaveTool, NewWritesTheFirstStartFileAndResaveUpgrades) {
  std::filesystem::create_directory(folder / "fresh");
  ASSERT_EQ(Run("new '" + (folder / "fresh") + "'"), 0) << Err();
  EXPECT_EQ(Out(), (folder / "fresh") + "/save.bin\n");
  EXPECT_EQ(ReadBytes(folder / "fresh/save.bin").size(), 122u + 12u) << "the record and its trailer";
  EXPECT_EQ(Run("new '" + (folder / "fresh") + "'"), 1) << "an existing save is never replaced";
  std::filesystem::create_directory(folder / "restorable");
  WriteBytes(folder / "restorable/save.bin.bak", RecordFields{}.Build());
  EXPECT_EQ(Run("new '" + (folder / "restorable") + "'"), 1) << "a start would restore the backup";
  EXPECT_FALSE(FileExists(folder / "restorable/save.bin"));

  RecordFields fields;
  fields.version = 9;
  fields.characters = {"Racoon"};
  fields.usedCharacter = 0;
  WriteBytes(folder / "in.bin", fields.Build());
  ASSERT_EQ(Run("resave '" + (folder / "in.bin") + "' '" + (folder / "out.bin") + "'"), 0) << Err();
  PlayerData p;
  const SaveReadResult r = Parse(ReadBytes(folder / "out.bin"), p);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.version, 12);
  EXPECT_EQ(p.characters, std::vector<std::string>{"Raccoon"});
  EXPECT_EQ(p.coins, 1234);
  EXPECT_EQ(ReadBytes(folder / "out.bin"), SavedFile(p));
}

// Files the game would refuse are refused here too, with the reason: a file larger than a
// save can be (a sparse 64 GiB file: never read), a file whose checksum fails, and outputs
// that are not regular files or cannot be written.
TEST_F(AlleySaveTool, RefusalsNameTheReasonAndLeaveEverythingAsItWas) {
  const int fd = ::open((folder / "huge.bin").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{64} << 30), 0);
  ::close(fd);
  Bytes changed = WithTrailer(RecordFields{}.Build());
  changed[4] ^= 0x01;
  WriteBytes(folder / "changed.bin", changed);
  WriteBytes(folder / "in.bin", RecordFields{}.Build());
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
  std::filesystem::create_directory(folder / "dir.bin");
  struct Case {
    std::string args;
    const char* mention;
  } cases[] = {
      {"dump '" + (folder / "huge.bin") + "'", "more than"},
      {"dump '" + (folder / "changed.bin") + "'", "checksum"},
      {"resave '" + (folder / "in.bin") + "' '" + (folder / "pipe") + "'", "not a regular file"},
      {"resave '" + (folder / "in.bin") + "' '" + (folder / "dir.bin") + "'", "not a regular file"},
      {"resave '" + (folder / "in.bin") + "' '" + (folder / "missing/out.bin") + "'",
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), 1);
    const std::string err = Err();
    EXPECT_NE(err.find(c.mention), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(Out().empty());
  }
  struct stat st;
  ASSERT_EQ(::lstat((folder / "pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.bin"));
  EXPECT_FALSE(FileExists(folder / "pipe.tmp"));

  // A link as the output: followed, the target replaced, the link kept.
  WriteBytes(folder / "target.bin", Bytes{1});
  std::filesystem::create_symlink("target.bin", folder / "link.bin");
  ASSERT_EQ(Run("resave '" + (folder / "in.bin") + "' '" + (folder / "link.bin") + "'"), 0) << Err();
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.bin"));
  PlayerData p;
  EXPECT_TRUE(ParseFile(ReadBytes(folder / "target.bin"), p).ok());
  EXPECT_EQ(ReadBytes(folder / "target.bin.bak"), Bytes{1});
}

TEST_F(AlleySaveTool, WrongArgumentsGiveTheUsageAndStatusTwo) {
  // The list covers a missing command, too few and too many operands, an unknown command and an
  // unknown option. Status 2 keeps wrong usage apart from status 1, a file that was refused.
  for (const char* args : {"", "dump", "dump a b", "new", "resave x", "frobnicate x", "--nope"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(Err().find("usage: alley-save"), std::string::npos);
  }
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_NE(Out().find("dump FILE"), std::string::npos);
}

}  // namespace
