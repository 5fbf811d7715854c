// Damaged files and failing disks: nothing crashes, nothing the player had is lost.
//   - a damaged file is kept aside, the backup is loaded (or a new save started);
//   - what can be trusted is recovered with a warning (duplicate kinds, unknown missions);
//   - a save that fails, or a process killed in the middle of one, leaves the old file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "progress/SaveTestSupport.h"

namespace {

using namespace save_test;
using engine::Debug;
using engine::LogLevel;
using Status = SaveReadResult::Status;

class RecoveryTest : public SaveFixture {};

// Every cut of a full record is damaged (even the last flag is missing), and the reader
// says so without touching memory it does not own (the sanitizer builds check that).
TEST_F(RecoveryTest, EveryTruncationOfARecordIsReportedDamaged) {
  const Bytes full = RecordFields{}.Build();
  for (size_t cut = 0; cut < full.size(); ++cut) {
    SCOPED_TRACE(cut);
    const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
    PlayerData p;
    const SaveReadResult r = Parse(part, p);
    EXPECT_EQ(r.status, Status::Damaged);
    EXPECT_FALSE(r.error.empty());
  }
  PlayerData p;
  EXPECT_TRUE(Parse(full, p).ok());
}

TEST_F(RecoveryTest, CountsAndLengthsThatCannotFitAreDamage) {
  struct Case {
    const char* what;
    std::function<void(RecordFields&, Bytes&)> spoil;
    const char* mention;
  };
  // Offsets in the default record: version 0, coins 4, power-up count 8.
  const Case cases[] = {
      {"huge power-up count",
       [](RecordFields&, Bytes& b) { b[8] = 0xFF, b[9] = 0xFF, b[10] = 0xFF, b[11] = 0x7F; },
       "power-up"},
      {"negative power-up count",
       [](RecordFields&, Bytes& b) { b[8] = 0xFF, b[9] = 0xFF, b[10] = 0xFF, b[11] = 0xFF; },
       "negative"},
      {"huge character count",  // count after 2 power-up pairs: offset 12 + 16
       [](RecordFields&, Bytes& b) { b[28] = 0x00, b[29] = 0x00, b[30] = 0x00, b[31] = 0x40; },
       "characters"},
      {"name longer than the file",  // first name's length byte at 32
       [](RecordFields&, Bytes& b) { b[32] = 0xF0; },
       "claims"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordFields fields;
    Bytes b = fields.Build();
    c.spoil(fields, b);
    PlayerData p;
    const SaveReadResult r = Parse(b, p);
    EXPECT_EQ(r.status, Status::Damaged);
    EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
  }
}

TEST_F(RecoveryTest, ADamagedSaveIsKeptAsideAndTheBackupLoaded) {
  RecordFields good;
  good.coins = 777;
  WriteBytes(SaveFile::BackupPath(savePath()), good.Build());
  const Bytes full = RecordFields{}.Build();
  const Bytes damaged(full.begin(), full.begin() + 40);
  WriteBytes(savePath(), damaged);

  PlayerData& p = Created();
  EXPECT_EQ(p.coins, 777);
  EXPECT_EQ(p.characters, good.characters);
  EXPECT_EQ(ReadBytes(savePath() + ".damaged-1"), damaged) << "kept byte for byte";
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "is damaged"));
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "backup"));
  EXPECT_EQ(Debug::Count(LogLevel::Error), 0);
  // save.bin is a good file again at once, so the next start does not begin a new game.
  PlayerData back;
  ASSERT_TRUE(Parse(ReadBytes(savePath()), back).ok());
  EXPECT_EQ(back.coins, 777);

  // A second damaged file never overwrites the first one kept.
  WriteBytes(savePath(), Bytes{1, 2, 3});
  Created();
  EXPECT_EQ(ReadBytes(savePath() + ".damaged-1"), damaged);
  EXPECT_EQ(ReadBytes(savePath() + ".damaged-2"), (Bytes{1, 2, 3}));
}

TEST_F(RecoveryTest, WithoutAUsableBackupANewSaveStartsAndBothFilesAreKept) {
  PlayerData& first = Created();
  first.highscores = {{"Keep", 50}};  // in memory only: NewSave keeps it
  WriteBytes(savePath(), Bytes{12, 0, 0, 0, 9});
  WriteBytes(SaveFile::BackupPath(savePath()), Bytes{12, 0});

  PlayerData& p = Created();
  EXPECT_EQ(p.coins, 0);
  EXPECT_EQ(p.characters, std::vector<std::string>{"Alley Tom"});
  EXPECT_EQ(p.missions.size(), 2u);
  EXPECT_EQ(p.highscores.size(), 1u);
  EXPECT_EQ(ReadBytes(savePath() + ".damaged-1"), (Bytes{12, 0, 0, 0, 9}));
  EXPECT_EQ(ReadBytes(SaveFile::BackupPath(savePath()) + ".damaged-1"), (Bytes{12, 0}));
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "A new save is started"));
  PlayerData back;
  EXPECT_TRUE(Parse(ReadBytes(savePath()), back).ok());
}

TEST_F(RecoveryTest, TrustworthyPartsAreRecoveredWithAWarning) {
  RecordFields fields;
  fields.consumables = {{1, 2}, {3, 5}, {1, 9}, {2, 0}};  // kind 1 twice; a zero count
  fields.missions = {{1, 10, 1000, 1}, {42, 1, 2, 3}, {-1, 0, 0, 0}, {3, 4, 20, 1}};
  fields.characters = {"Tom\xFF"};
  fields.usedCharacter = 0;
  WriteBytes(savePath(), fields.Build());

  PlayerData& p = Created();
  EXPECT_EQ(p.consumables, (std::map<ConsumableType, int32_t>{
                               {ConsumableType::COIN_MAG, 9}, {ConsumableType::INVINCIBILITY, 5}}));
  ASSERT_EQ(p.missions.size(), 2u) << "unknown kinds skipped, the rest lines up";
  EXPECT_EQ(p.missions[0]->GetMissionType(), MissionBase::MissionType::PICKUP);
  EXPECT_EQ(p.missions[1]->GetMissionType(), MissionBase::MissionType::SLIDING);
  EXPECT_EQ(p.missions[1]->progress, 4.0f);
  EXPECT_EQ(p.previousName, "Zed") << "fields after the skipped missions still read";
  EXPECT_TRUE(p.tutorialDone);
  EXPECT_EQ(p.characters[0], "Tom\xEF\xBF\xBD");
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "listed twice"));
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "unknown kind 42"));
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "unknown kind -1"));
  EXPECT_FALSE(FileExists(savePath() + ".damaged-1")) << "a recovered file is not damaged";
}

TEST_F(RecoveryTest, SelectedIndicesAndEmptyListsAreMadeUsable) {
  RecordFields fields;
  fields.characters = {};
  fields.usedCharacter = 3;
  fields.themes = {"Day", "Night"};
  fields.usedTheme = -1;
  PlayerData p;
  const SaveReadResult r = Parse(fields.Build(), p);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(p.characters, std::vector<std::string>{"Alley Tom"});
  EXPECT_EQ(p.usedCharacter, 0);
  EXPECT_EQ(p.usedTheme, 0);
  EXPECT_EQ(r.warnings.size(), 3u);
}

// A failing disk at any point of a save: an error line, false, the old file untouched and
// no temporary file left. A failing backup or folder sync only warns.
TEST_F(RecoveryTest, AFailedSaveKeepsThePreviousFile) {
  PlayerData& p = Created();
  p.coins = 5;
  ASSERT_TRUE(p.Save());
  const Bytes before = ReadBytes(savePath());
  struct Case {
    SaveFile::Stage stage;
    bool saved;
  } cases[] = {{SaveFile::Stage::WriteTemp, false}, {SaveFile::Stage::SyncTemp, false},
               {SaveFile::Stage::Rename, false},    {SaveFile::Stage::MakeBackup, true},
               {SaveFile::Stage::SyncFolder, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    WriteBytes(savePath(), before);
    Debug::ClearLines();
    SaveFile::SetStageHook([&](SaveFile::Stage s) { return s != c.stage; });
    p.coins = 99;
    EXPECT_EQ(p.Save(), c.saved);
    SaveFile::SetStageHook({});
    EXPECT_FALSE(FileExists(SaveFile::TempPath(savePath())));
    if (c.saved) {
      EXPECT_EQ(ReadBytes(savePath()), SavedFile(p));
      EXPECT_EQ(Debug::Count(LogLevel::Error), 0);
      EXPECT_EQ(Debug::Count(LogLevel::Warning), 1);
    } else {
      EXPECT_EQ(ReadBytes(savePath()), before);
      EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Could not save the progress"));
    }
  }
}

// The process dies (killed, battery out) at each point of a save: the file at save.bin is
// always one complete record, the old one until the rename and the new one after it.
TEST_F(RecoveryTest, AKilledSaveLeavesOneCompleteRecord) {
  PlayerData& p = Created();
  p.coins = 1;
  ASSERT_TRUE(p.Save());
  const Bytes before = ReadBytes(savePath());
  struct Case {
    SaveFile::Stage stage;
    bool newOne;
  } cases[] = {{SaveFile::Stage::WriteTemp, false}, {SaveFile::Stage::SyncTemp, false},
               {SaveFile::Stage::MakeBackup, false}, {SaveFile::Stage::Rename, false},
               {SaveFile::Stage::SyncFolder, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    WriteBytes(savePath(), before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveFile::SetStageHook([&](SaveFile::Stage s) {
        if (s == c.stage) ::_exit(0);  // dies here, with no clean-up of any kind
        return true;
      });
      p.coins = 2;
      p.Save();
      ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    PlayerData::Create();  // the next start
    EXPECT_EQ(PlayerData::instance()->coins, c.newOne ? 2 : 1);
    EXPECT_FALSE(FileExists(savePath() + ".damaged-1"));
    p.coins = 1;
  }
}

TEST_F(RecoveryTest, AFolderThatCannotBeWrittenIsAnErrorAndNoCrash) {
  PlayerData& p = Created();
  ASSERT_TRUE(p.Save());
  const Bytes before = ReadBytes(savePath());
  ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
  auto attempt = [&] {
    p.coins = 50;
    return !p.Save() && Debug::Logged(LogLevel::Error, "Could not save the progress");
  };
  bool refused;
  if (::access(folder.path().c_str(), W_OK) != 0) {
    refused = attempt();
  } else {
    // Privileged (root ignores folder permissions): try as an ordinary user instead.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      ::_exit(attempt() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not drop privileges";
    refused = WEXITSTATUS(status) == 0;
  }
  ::chmod(folder.path().c_str(), 0700);
  EXPECT_TRUE(refused);
  EXPECT_EQ(ReadBytes(savePath()), before);
  EXPECT_FALSE(FileExists(SaveFile::TempPath(savePath())));
}

TEST_F(RecoveryTest, AMissingFolderIsAnErrorAndTheGameGoesOn) {
  engine::Application::SetPersistentDataPath(folder / "not-there");
  PlayerData& p = Created();  // a first start whose save cannot be written
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Could not save the progress"));
  EXPECT_EQ(p.characters, std::vector<std::string>{"Alley Tom"});
  EXPECT_EQ(p.missions.size(), 2u);
  p.Add(ConsumableType::COIN_MAG);  // later saves fail the same way, still no crash
  EXPECT_EQ(p.consumables[ConsumableType::COIN_MAG], 1);
}

TEST_F(RecoveryTest, AFileThatIsNotARegularFileIsNotReadAsASave) {
  std::filesystem::create_directory(savePath());
  PlayerData& p = Created();
  EXPECT_EQ(p.characters, std::vector<std::string>{"Alley Tom"});
  EXPECT_TRUE(FileExists(savePath() + ".damaged-1"));
  EXPECT_TRUE(std::filesystem::is_regular_file(savePath()));
}

}  // namespace
