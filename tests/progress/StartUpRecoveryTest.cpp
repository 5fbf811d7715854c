// Start-up finds the newest good record whatever the folder holds, and a start killed at any
// step of a recovery (or of a first start), even again during the next one, loses nothing:
//   - the cases: a missing or unusable save.bin next to a backup, a complete or a cut
//     temporary file, an old file, a version no release wrote, a folder in the way, a
//     trailer cut short or cut off;
//   - after each case (and after each kill) the next start loads the expected record, the
//     unusable files are kept, no temporary file is left, and the next save keeps it all.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <optional>

#include "progress/SaveTestSupport.h"

namespace {

using namespace save_test;
using engine::Debug;
using engine::LogLevel;

// A game-written file (record and trailer) with these coins.
Bytes Good(int32_t coins) {
  RecordFields s;
  s.coins = coins;
  return WithTrailer(s.Build());
}
Bytes Cut(const Bytes& b) { return Bytes(b.begin(), b.begin() + 40); }
// A game-written file whose last `bytes` bytes (of its trailer) are gone.
Bytes CutTrailer(const Bytes& b, size_t bytes) { return Bytes(b.begin(), b.end() - static_cast<std::ptrdiff_t>(bytes)); }
Bytes Versioned(int32_t version) {
  RecordFields s;
  s.version = version;
  s.coins = 100;
  return s.Build();
}
Bytes Flipped(Bytes b) {
  b[5] ^= 0x08;  // a bit of the coins
  return b;
}

// What a folder holds before a start, and what the start must make of it.
struct Case {
  const char* what;
  std::optional<Bytes> save, temp, backup, backupTemp;
  bool saveIsFolder = false;
  int32_t coins;  // the record the next start must load; 0 with the default lists: a new game
  std::vector<Bytes> kept = {};  // unusable files that must still be somewhere in the folder
};

std::vector<Case> Cases() {
  const Bytes damaged = Cut(Good(100));
  return {
      {"first start", {}, {}, {}, {}, false, 0},
      {"damaged save, good backup", damaged, {}, Good(50), {}, false, 50, {damaged}},
      {"missing save, good backup", {}, {}, Good(50), {}, false, 50},
      {"damaged save, complete temporary file, backup", damaged, Good(70), Good(50), {}, false,
       70, {damaged}},
      {"missing save, complete temporary file, backup", {}, Good(70), Good(50), {}, false, 70},
      {"missing save, cut temporary file, backup", {}, Cut(Good(70)), Good(50), {}, false, 50},
      {"version no release wrote, backup", Versioned(-12), {}, Good(50), {}, false, 50,
       {Versioned(-12)}},
      {"version far beyond the newest, backup", Versioned(12 | 1 << 20), {}, Good(50), {}, false,
       50, {Versioned(12 | 1 << 20)}},
      {"old save, backup", Versioned(5), {}, Good(50), {}, false, 50, {Versioned(5)}},
      {"checksum mismatch, backup", Flipped(Good(100)), {}, Good(50), {}, false, 50,
       {Flipped(Good(100))}},
      {"folder at save.bin, backup", {}, {}, Good(50), {}, true, 50},
      {"damaged save and backup", damaged, {}, Bytes{12, 0}, {}, false, 0,
       {damaged, Bytes{12, 0}}},
      {"damaged save and backup, complete backup copy", damaged, {}, Bytes{12, 0}, Good(40),
       false, 40, {damaged, Bytes{12, 0}}},
      {"good save, leftovers of a killed save", Good(100), Good(120), {}, Good(100), false, 100},
      // A record with no trailer beside one with a trailer is taken for a file cut exactly
      // where its trailer began: the backup is used.
      {"save without a trailer, backup with one", RecordFields{}.Build(), {}, Good(50), {}, false, 50,
       {RecordFields{}.Build()}},
      {"good save of an older game (no trailer), backup without one either", RecordFields{}.Build(), {},
       Versioned(9), {}, false, 1234},
      {"trailer cut short, backup", CutTrailer(Good(100), 5), {}, Good(50), {}, false, 50,
       {CutTrailer(Good(100), 5)}},
      // Nothing better: the record is read as it stands rather than lost.
      {"trailer cut short, no backup", CutTrailer(Good(100), 11), {}, {}, {}, false, 100,
       {CutTrailer(Good(100), 11)}},
      {"save and backup with their trailers cut short", CutTrailer(Good(100), 1), {}, CutTrailer(Good(50), 3), {},
       false, 100, {CutTrailer(Good(100), 1), CutTrailer(Good(50), 3)}},
      {"damaged save, backup with its trailer cut short", damaged, {}, CutTrailer(Good(50), 7), {}, false, 50,
       {damaged, CutTrailer(Good(50), 7)}},
  };
}

class StartUpRecovery : public SaveFixture {
 protected:
  void Lay(const Case& c) {
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
    const std::string save = savePath();
    if (c.save) WriteBytes(save, *c.save);
    if (c.saveIsFolder) std::filesystem::create_directory(save);
    if (c.temp) WriteBytes(SaveFile::TempPath(save), *c.temp);
    if (c.backup) WriteBytes(SaveFile::BackupPath(save), *c.backup);
    if (c.backupTemp) WriteBytes(SaveFile::BackupTempPath(save), *c.backupTemp);
  }

  // A start in a child process that dies at its `killAt`-th file step (0: never). Returns
  // the steps taken when it was not killed, -1 when it was.
  int StartInChild(int killAt) {
    const pid_t child = ::fork();
    if (child == 0) {
      int steps = 0;
      SaveFile::SetStageHook([&](SaveFile::Stage) {
        if (++steps == killAt) ::_exit(200);  // dies here, with no clean-up of any kind
        return true;
      });
      PlayerData::DestroyInstance();
      PlayerData::Create();
      ::_exit(steps < 199 ? steps : 199);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    return code == 200 ? -1 : code;
  }

  // The next start, here: what it loads, and the checks every case must pass.
  void CheckNextStart(const Case& c) {
    PlayerData::DestroyInstance();
    PlayerData& p = Created();
    EXPECT_EQ(p.coins, c.coins);
    if (c.coins == 0) {
      EXPECT_EQ(p.characters, std::vector<std::string>{"Alley Tom"});
    }
    EXPECT_FALSE(FileExists(SaveFile::TempPath(savePath()))) << "temporary file left";
    EXPECT_FALSE(FileExists(SaveFile::BackupTempPath(savePath()))) << "temporary backup left";
    for (const Bytes& k : c.kept) EXPECT_TRUE(SomeFileHolds(k)) << "an unusable file was lost";
    // The next save keeps it, and the record it replaces becomes the backup.
    p.coins += 1;
    ASSERT_TRUE(p.Save());
    PlayerData::DestroyInstance();
    EXPECT_EQ(Created().coins, c.coins + 1);
    PlayerData backup;
    ASSERT_TRUE(ParseFile(ReadBytes(SaveFile::BackupPath(savePath())), backup).ok());
    EXPECT_EQ(backup.coins, c.coins);
  }

  // Right after a kill: save.bin or save.bin.bak still holds the record the start was
  // recovering, or else the file it was found in (a complete temporary file) does.
  void CheckStillHeld(const Case& c) {
    if (c.coins == 0) return;  // a new game: nothing to hold yet
    auto holds = [&](const std::string& path) {
      PlayerData p;
      if (!FileExists(path) || !std::filesystem::is_regular_file(path)) return false;
      const SaveReadResult r = ParseFile(ReadBytes(path), p);
      // A record read whole behind a cut trailer is one start-up takes when there is no other.
      return (r.ok() || r.recordRead) && p.coins == c.coins;
    };
    const std::string save = savePath();
    const bool held = holds(save) || holds(SaveFile::BackupPath(save)) ||
                      (c.temp && holds(SaveFile::TempPath(save))) ||
                      (c.backupTemp && holds(SaveFile::BackupTempPath(save)));
    EXPECT_TRUE(held) << "neither save.bin nor save.bin.bak holds the record";
  }

  bool SomeFileHolds(const Bytes& b) {
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
      if (e.is_regular_file() && ReadBytes(e.path().string()) == b) return true;
    return false;
  }
};

TEST_F(StartUpRecovery, EachFolderStateLoadsTheNewestGoodRecord) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    Lay(c);
    CheckNextStart(c);
  }
}

// Every step of every start above is a point where the process can die; and the start after
// such a kill can die at any of its own steps too. After each, a clean start must still find
// the record, keep every unusable file and leave nothing behind.
TEST_F(StartUpRecovery, AStartKilledAtAnyStepTwiceOverLosesNothing) {
  int kills = 0, starts = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    Lay(c);
    const int steps = StartInChild(0);
    ASSERT_GE(steps, 0);
    for (int first = 1; first <= steps; ++first) {
      SCOPED_TRACE("killed at step " + std::to_string(first));
      Lay(c);
      ASSERT_EQ(StartInChild(first), -1);
      ++kills;
      CheckStillHeld(c);
      CheckNextStart(c);
      ++starts;

      // Killed again, at each step of the start that follows the first kill.
      Lay(c);
      ASSERT_EQ(StartInChild(first), -1);
      const int again = StartInChild(0);
      for (int second = 1; second <= again; ++second) {
        SCOPED_TRACE("and again at step " + std::to_string(second));
        Lay(c);
        ASSERT_EQ(StartInChild(first), -1);
        ASSERT_EQ(StartInChild(second), -1);
        kills += 2;
        CheckStillHeld(c);
        CheckNextStart(c);
        ++starts;
      }
    }
  }
  std::printf("[ kills    ] %d kills during start-ups, %d checked starts after them\n", kills,
              starts);
  EXPECT_GT(kills, 0);
}

TEST_F(StartUpRecovery, UnusableFilesAreKeptUnderNamesThatSayWhy) {
  struct Named {
    Bytes save;
    const char* keptAs;
  } cases[] = {{Versioned(5), ".old-1"},
               {Versioned(0), ".damaged-1"},
               {Versioned(INT_MIN), ".damaged-1"},
               {Versioned(INT_MAX), ".damaged-1"},
               {Versioned(256), ".damaged-1"},
               {Cut(Good(9)), ".damaged-1"}};
  for (const Named& n : cases) {
    SCOPED_TRACE(n.keptAs);
    Lay({"", n.save, {}, Good(50), {}, false, 50});
    EXPECT_EQ(Created().coins, 50) << "the backup is read";
    EXPECT_EQ(ReadBytes(savePath() + n.keptAs), n.save);
    EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "backup"));
    PlayerData::DestroyInstance();
  }
}

// A save.bin kept aside and then cut short by a kill is not kept twice: the next start sees
// that its kept name already holds this very file.
TEST_F(StartUpRecovery, ARecoveryRunTwiceKeepsOneCopyOfTheDamagedFile) {
  const Case c{"", Cut(Good(1)), {}, Good(50), {}, false, 50};
  Lay(c);
  int steps = StartInChild(0);
  ASSERT_GT(steps, 1);
  Lay(c);
  ASSERT_EQ(StartInChild(2), -1);  // after the first step: the damaged file has its kept name
  EXPECT_EQ(Created().coins, 50);
  EXPECT_TRUE(FileExists(savePath() + ".damaged-1"));
  EXPECT_FALSE(FileExists(savePath() + ".damaged-2"));
}

}  // namespace
