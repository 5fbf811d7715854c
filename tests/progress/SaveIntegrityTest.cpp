// What the file side guards against: changed bytes (the integrity trailer, and a trailer cut
// short), files too large to be a save, links and things that are not files at the save's
// place (a link is followed only to a file of the data folder), and saves that fail (the
// player and the tools must learn why).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "progress/SaveTestSupport.h"
#include "progress/SaveTrailer.h"
#include "support/OutsideTargets.h"

namespace {

using namespace save_test;
using engine::Debug;
using engine::LogLevel;
using Status = SaveReadResult::Status;

class SaveIntegrity : public SaveFixture {
 protected:
  // A file the game wrote for a full record.
  Bytes GameFile() {
    PlayerData& p = Created();
    RecordFields fields;
    WriteBytes(savePath(), fields.Build());
    p.Read();
    EXPECT_TRUE(p.Save());
    return ReadBytes(savePath());
  }
};

TEST_F(SaveIntegrity, EverySingleBitFlipOfAGameFileIsDamage) {
  const Bytes file = GameFile();
  PlayerData original;
  ASSERT_TRUE(ParseFile(file, original).ok());
  ASSERT_TRUE(ParseFile(file, original).verified);
  int undetected = 0;
  for (size_t bit = 0; bit < file.size() * 8; ++bit) {
    Bytes flipped = file;
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    PlayerData p;
    const SaveReadResult r = ParseFile(flipped, p);
    if (r.status != Status::Damaged) {
      ++undetected;
      ADD_FAILURE() << "bit " << bit << " of byte " << bit / 8 << " read as "
                    << static_cast<int>(r.status);
    }
  }
  EXPECT_EQ(undetected, 0) << "of " << file.size() * 8 << " flips";
}

TEST_F(SaveIntegrity, ATrailerThatDoesNotMatchIsDamageAndOlderFilesStillRead) {
  const Bytes record = RecordFields{}.Build();
  const Bytes file = WithTrailer(record);
  const size_t end = file.size();
  struct Case {
    const char* what;
    Bytes bytes;
    Status status;
    const char* mention;  // in the error, when damaged
  };
  auto with = [&](size_t at, uint8_t value) {
    Bytes b = file;
    b[at] = value;
    return b;
  };
  Bytes legacyTail = record;  // an older game's file with 12 bytes of an older record after it
  for (uint8_t v : {12, 0, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0}) legacyTail.push_back(v);
  Bytes lengthLikeTail = record;  // the right length where a trailer's would be, no mark
  for (int i = 0; i < 4; ++i) lengthLikeTail.push_back(0x55);
  for (int i = 0; i < 4; ++i)
    lengthLikeTail.push_back(static_cast<uint8_t>(record.size() >> (8 * i)));
  for (int i = 0; i < 4; ++i) lengthLikeTail.push_back(0xAA);
  std::vector<Case> cases = {
      {"intact", file, Status::Loaded, ""},
      {"no trailer", record, Status::Loaded, ""},
      // Without a trailer the record must end the file: anything after it is damage.
      {"an older record's tail", legacyTail, Status::Damaged, "after the record"},
      {"a tail that looks like a length", lengthLikeTail, Status::Damaged, "after the record"},
      {"checksum changed", with(end - 1, file[end - 1] ^ 0x80), Status::Damaged, "checksum"},
      {"record changed", with(4, file[4] + 1), Status::Damaged, "checksum"},
      {"length changed", with(end - 8, file[end - 8] + 1), Status::Damaged, "trailer"},
      {"mark changed", with(end - 12, 0xC0), Status::Damaged, "mark"},
      {"a byte cut from the record", [&] {
         Bytes b = file;
         b.erase(b.begin() + 20);
         return b;
       }(),
       Status::Damaged, "trailer"},
  };
  // A trailer cut short by 1 to 11 bytes, with or without a changed record (a flip that
  // reads perfectly well): the bytes left of the trailer are damage. Cut off exactly, the
  // file reads as one without a trailer (start-up then prefers a backup that has one).
  for (size_t cut = 1; cut <= SaveTrailer::k_Size; ++cut) {
    Bytes b(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut));
    const bool whole = cut == SaveTrailer::k_Size;
    cases.push_back({"trailer cut short", b, whole ? Status::Loaded : Status::Damaged, "after the record"});
    b[4] ^= 0x01;
    if (!whole) cases.push_back({"trailer cut short, record changed", b, Status::Damaged, "after the record"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerData p;
    const SaveReadResult r = ParseFile(c.bytes, p);
    EXPECT_EQ(r.status, c.status) << c.bytes.size() << " bytes: " << r.error;
    if (c.status == Status::Damaged) {
      EXPECT_NE(r.error.find(c.mention), std::string::npos) << r.error;
    } else {
      EXPECT_EQ(p.coins, 1234);
    }
  }
}

TEST_F(SaveIntegrity, AChangedFileIsKeptAsideAndTheBackupLoaded) {
  const Bytes file = GameFile();  // coins 1234; the older record is the backup now
  RecordFields older;
  older.coins = 900;
  WriteBytes(SaveFile::BackupPath(savePath()), WithTrailer(older.Build()));
  Bytes changed = file;
  changed[4] ^= 0x01;  // 1234 fishbones become 1235: a flip that reads perfectly well
  WriteBytes(savePath(), changed);
  PlayerData::DestroyInstance();
  EXPECT_EQ(Created().coins, 900);
  EXPECT_EQ(ReadBytes(savePath() + ".damaged-1"), changed);
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "checksum"));
}

// A sparse file of 64 GiB at save.bin costs nothing on disk; reading it whole would end the
// game at every start.
TEST_F(SaveIntegrity, AFileLargerThanASaveCanBeIsDamageAndIsNotRead) {
  for (off_t size : {static_cast<off_t>(SaveFile::k_MaxBytes) + 1, off_t{64} << 30}) {
    SCOPED_TRACE(size);
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
    WriteBytes(SaveFile::BackupPath(savePath()), WithTrailer(RecordFields{}.Build()));
    const int fd = ::open(savePath().c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(SaveFile::ReadAll(savePath(), bytes, error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
    PlayerData::DestroyInstance();
    EXPECT_EQ(Created().coins, 1234) << "the backup is read";
    EXPECT_EQ(std::filesystem::file_size(savePath() + ".damaged-1"), static_cast<uintmax_t>(size));
  }
  // The bound itself is readable.
  WriteBytes(folder / "big.bin", Bytes(SaveFile::k_MaxBytes, 0));
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(SaveFile::ReadAll(folder / "big.bin", bytes, error)) << error;
}

// A save.bin that links elsewhere stays a link; its target is replaced beside itself, with
// its own backup, and start-up reads and recovers there.
TEST_F(SaveIntegrity, ASaveThroughALinkReplacesTheTargetBesideIt) {
  std::filesystem::create_directory(folder / "cloud");
  const std::string target = folder / "cloud/progress.bin";
  WriteBytes(target, RecordFields{}.Build());
  std::filesystem::create_symlink("cloud/progress.bin", savePath());  // relative, as people make them

  PlayerData& p = Created();
  EXPECT_EQ(p.coins, 1234);
  p.coins = 5;
  ASSERT_TRUE(p.Save());
  EXPECT_TRUE(std::filesystem::is_symlink(savePath()));
  PlayerData back;
  ASSERT_TRUE(ParseFile(ReadBytes(target), back).ok());
  EXPECT_EQ(back.coins, 5);
  EXPECT_EQ(ReadBytes(target + ".bak"), RecordFields{}.Build());
  EXPECT_FALSE(FileExists(SaveFile::BackupPath(savePath())));

  // A damaged target: recovered from the backup beside it, the link kept.
  WriteBytes(target, Bytes{12, 0, 0});
  PlayerData::DestroyInstance();
  EXPECT_EQ(Created().coins, 1234);
  EXPECT_TRUE(std::filesystem::is_symlink(savePath()));
  EXPECT_EQ(ReadBytes(target + ".damaged-1"), (Bytes{12, 0, 0}));
}

// A link at save.bin to anything but a regular file of the data folder is never followed:
// the link itself is renamed to save.bin.link-1, the backup beside it is loaded and written
// to a save.bin of its own, and nothing outside the folder is renamed, created or written
// (start-up used to rename a link's target and write the save beside it, as root even
// beside a device; a loop of links started a new game and failed every save). A link made
// while the game runs makes the saves fail, touching nothing.
TEST_F(SaveIntegrity, ALinkOutOfTheFolderOrToSomethingElseIsSetAsideAndTheBackupUsed) {
  testing_support::OutsideTargets outside;
  ASSERT_TRUE(outside.ok());
  std::vector<testing_support::OutsideTargets::Target> targets = outside.Targets("save.bin");
  targets.push_back({"a FIFO in the data folder", "pipe"});
  for (const auto& t : targets) {
    SCOPED_TRACE(t.what);
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    RecordFields backup;
    backup.coins = 50;
    WriteBytes(SaveFile::BackupPath(savePath()), WithTrailer(backup.Build()));
    std::filesystem::create_symlink(t.link, savePath());
    const std::string before = outside.Record();

    PlayerData::DestroyInstance();
    PlayerData& p = Created();
    EXPECT_EQ(p.coins, 50) << "the backup is loaded";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(savePath())));
    EXPECT_EQ(outside.Record(), before) << "start-up touched something outside the data folder";
    const std::string kept = savePath() + ".link-1";
    if (!std::filesystem::is_symlink(kept)) {
      ADD_FAILURE() << "the link was not set aside";
      continue;
    }
    EXPECT_EQ(std::filesystem::read_symlink(kept), t.link) << "the link itself, as it was";
    p.coins = 51;
    EXPECT_TRUE(p.Save());
    PlayerData::DestroyInstance();
    EXPECT_EQ(Created().coins, 51);

    std::filesystem::remove(savePath());
    std::filesystem::create_symlink(t.link, savePath());
    EXPECT_FALSE(PlayerData::instance()->Save());
    EXPECT_TRUE(std::filesystem::is_symlink(savePath()));
    EXPECT_EQ(std::filesystem::status(folder / "pipe").type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(outside.Record(), before) << "something outside the data folder was touched";
  }
}

TEST_F(SaveIntegrity, ASaveNeverReplacesWhatIsNotARegularFile) {
  PlayerData p;
  for (const char* kind : {"pipe", "folder"}) {
    SCOPED_TRACE(kind);
    const std::string path = folder / (std::string(kind) + ".bin");
    if (std::string(kind) == "pipe")
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    else
      std::filesystem::create_directory(path);
    p.saveFile = path;
    Debug::ClearLines();
    EXPECT_FALSE(p.Save());
    EXPECT_FALSE(p.lastSave().ok);
    EXPECT_NE(p.lastSave().message.find("not a regular file"), std::string::npos);
    EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Could not save the progress"));
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << "still what it was";
    EXPECT_FALSE(FileExists(path + ".tmp"));
  }
}

// Each failed save is counted with the system's reason; a success clears the reason.
TEST_F(SaveIntegrity, AFailedSaveSaysWhyUntilASaveSucceeds) {
  PlayerData& p = Created();
  ASSERT_TRUE(p.lastSave().ok);
  struct Step {
    int error;  // what the disk answers the write (0: it works)
    bool ok;
    const char* reason;
    uint32_t failures;
  } steps[] = {{ENOSPC, false, "No space left on device", 1},
               {EROFS, false, "Read-only file system", 2},
               {0, true, "", 2},
               {EIO, false, "Input/output error", 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.reason);
    SaveFile::SetStageHook([&](SaveFile::Stage stage) {
      if (stage != SaveFile::Stage::WriteTemp || s.error == 0) return true;
      errno = s.error;
      return false;
    });
    EXPECT_EQ(p.Save(), s.ok);
    EXPECT_EQ(p.lastSave().ok, s.ok);
    EXPECT_EQ(p.lastSave().reason, s.reason);
    EXPECT_EQ(p.lastSave().failures, s.failures);
    if (!s.ok) {
      EXPECT_NE(p.lastSave().message.find(s.reason), std::string::npos);
    }
  }
}

}  // namespace
