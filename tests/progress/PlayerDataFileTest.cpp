// "save.bin": the first-start file byte for byte, the round trip of a full record, the
// version rules and the character-name migration.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/app/Random.h"
#include "progress/SaveTestSupport.h"

namespace {

using namespace save_test;
using Status = SaveReadResult::Status;

// Appends four bytes, low byte first, so 1234 becomes D2 04 00 00. These helpers build the
// expected file without the game's own writer, so a mistake there cannot hide in both. The cast to
// unsigned gives negative values a well-defined bit pattern to shift.
void AppendInt(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void AppendFloat(Bytes& b, float f) {
  // Copies the bits unchanged; a numeric conversion would drop the fraction.
  int32_t v;
  std::memcpy(&v, &f, 4);
  AppendInt(b, v);
}
void AppendText(Bytes& b, const std::string& s) {
  // The length takes a single byte in front of the characters, so this helper suits short names
  // only.
  b.push_back(static_cast<uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

class SaveFileTest : public SaveFixture {};

// The record is 122 bytes; the file carries the 12-byte integrity trailer after it.
TEST_F(SaveFileTest, FirstStartWritesTheDefaultRecordIn122BytesAndItsTrailer) {
  // The two missions are drawn kind first, then target, from the global generator.
  const float targets[5][4] = {{500, 1000, 1500, 2000}, {1000, 2000, 3000, 4000},
                               {20, 50, 75, 100},       {20, 30, 75, 150},
                               {3, 5, 8, 10}};
  // Draws the kinds and targets in the same order as the game will, then sets the same seed again
  // below, so that Created repeats exactly these draws and the expected missions are known.
  engine::Random::InitState(1234);
  int32_t kind[2], index[2];
  for (int i = 0; i < 2; ++i) {
    kind[i] = engine::Random::Range(0, 5);
    index[i] = engine::Random::Range(0, 4);
  }
  engine::Random::InitState(1234);

  PlayerData& p = Created();
  EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Warning), 0) << "a missing file is no error";
  EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(p.saveFile, savePath());

  Bytes expected;
  AppendInt(expected, 12);       // version
  AppendInt(expected, 0);        // coins
  AppendInt(expected, 0);        // no power-ups
  AppendInt(expected, 1);
  AppendText(expected, "Alley Tom");
  AppendInt(expected, 0);        // usedCharacter
  AppendInt(expected, 0);        // no accessories
  AppendInt(expected, 1);
  AppendText(expected, "Day");
  AppendInt(expected, 0);        // usedTheme
  AppendInt(expected, 0);        // premium
  AppendInt(expected, 0);        // no high scores
  AppendInt(expected, 2);
  for (int i = 0; i < 2; ++i) {
    AppendInt(expected, kind[i]);
    AppendFloat(expected, 0.0f);
    // The kind number selects the row and the second draw the column. Kind 0 with index 2 gives a
    // target of 1500 and, on the next line, a reward of 3.
    AppendFloat(expected, targets[kind[i]][index[i]]);
    AppendInt(expected, index[i] + 1);
  }
  AppendText(expected, "Alley Tom");  // previousName
  expected.push_back(0);              // licenceAccepted
  for (int i = 0; i < 3; ++i) AppendFloat(expected, std::numeric_limits<float>::lowest());
  AppendInt(expected, 0);  // ftueLevel
  AppendInt(expected, 0);  // rank
  expected.push_back(0);   // tutorialDone

  // A check of the expected bytes themselves: each mission takes 16 bytes, its kind and then its
  // 12-byte record, and each name takes one byte more than its length.
  ASSERT_EQ(expected.size(), 122u);
  const Bytes onDisk = ReadBytes(savePath());
  EXPECT_EQ(onDisk.size(), 122u + 12u);
  EXPECT_EQ(onDisk, WithTrailer(expected));
  EXPECT_FALSE(FileExists(SaveFile::TempPath(savePath()))) << "no temporary file is left";
  EXPECT_FALSE(FileExists(SaveFile::BackupPath(savePath()))) << "nothing to back up yet";
  ASSERT_EQ(p.missions.size(), 2u);
  // This field has no place in the record above, so the value comes from memory alone.
  EXPECT_EQ(p.usedAccessory, -1);
}

TEST_F(SaveFileTest, AFullRecordRoundTripsThroughTheFile) {
  RecordFields fields;
  WriteBytes(savePath(), fields.Build());
  PlayerData& p = Created();
  EXPECT_EQ(p.coins, 1234);
  EXPECT_EQ(p.consumables, (std::map<ConsumableType, int32_t>{{ConsumableType::COIN_MAG, 2},
                                                              {ConsumableType::EXTRALIFE, 1}}));
  EXPECT_EQ(p.characters, fields.characters);
  EXPECT_EQ(p.usedCharacter, 1);
  EXPECT_EQ(p.characterAccessories, fields.accessories);
  EXPECT_EQ(p.themes, fields.themes);
  EXPECT_EQ(p.usedTheme, 1);
  EXPECT_EQ(p.premium, 17);
  ASSERT_EQ(p.highscores.size(), 2u);
  EXPECT_EQ(p.highscores[0], (HighscoreEntry{"Ann", 900}));
  EXPECT_EQ(p.highscores[1], (HighscoreEntry{"Bob", 450}));
  ASSERT_EQ(p.missions.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<int32_t>(p.missions[i]->GetMissionType()), fields.missions[i].kind);
    EXPECT_EQ(p.missions[i]->progress, fields.missions[i].progress);
    EXPECT_EQ(p.missions[i]->max, fields.missions[i].max);
    EXPECT_EQ(p.missions[i]->reward, fields.missions[i].reward);
  }
  EXPECT_EQ(p.previousName, "Zed");
  EXPECT_TRUE(p.licenceAccepted);
  EXPECT_EQ(p.masterVolume, -6.5f);
  EXPECT_EQ(p.musicVolume, -12.25f);
  EXPECT_EQ(p.masterSFXVolume, 0.0f);
  EXPECT_EQ(p.ftueLevel, 2);
  EXPECT_EQ(p.rank, 3);
  EXPECT_TRUE(p.tutorialDone);

  // The game writes back exactly the layout it read (the power-ups are in key order here).
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(ReadBytes(savePath()), WithTrailer(fields.Build()));
  EXPECT_EQ(ReadBytes(SaveFile::BackupPath(savePath())), fields.Build())
      << "the previous save is the backup";
}

// Which fields each version carries; a field the file lacks keeps the in-memory value
// (the constructor defaults here), and the bytes after the record are ignored.
TEST_F(SaveFileTest, EachVersionReadsOnlyTheFieldsItCarries) {
  for (int32_t version : {6, 7, 8, 9, 10, 11, 12, 13, 255}) {
    SCOPED_TRACE(version);
    RecordFields fields;
    fields.version = version;
    fields.tail = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
    PlayerData p;
    const SaveReadResult r = Parse(fields.Build(), p);
    ASSERT_EQ(r.status, Status::Loaded) << r.error;
    EXPECT_EQ(r.version, version);
    EXPECT_TRUE(r.warnings.empty());
    // Always there from version 6 on.
    EXPECT_EQ(p.coins, 1234);
    EXPECT_EQ(p.premium, 17);
    EXPECT_EQ(p.highscores.size(), 2u);
    EXPECT_EQ(p.missions.size(), 3u);
    EXPECT_EQ(p.previousName, version >= 7 ? "Zed" : "Alley Tom");
    EXPECT_EQ(p.licenceAccepted, version >= 8);
    EXPECT_EQ(p.masterVolume, version >= 9 ? -6.5f : PlayerData::k_UnsetVolume);
    EXPECT_EQ(p.musicVolume, version >= 9 ? -12.25f : PlayerData::k_UnsetVolume);
    EXPECT_EQ(p.ftueLevel, version >= 10 ? 2 : 0);
    EXPECT_EQ(p.rank, version >= 10 ? 3 : 0);
    EXPECT_EQ(p.tutorialDone, version >= 12);
  }
}

TEST_F(SaveFileTest, FieldsAnOldFileLacksKeepTheirInMemoryValues) {
  PlayerData& p = Created();
  p.previousName = "Typed";
  p.tutorialDone = true;
  p.musicVolume = -3;
  RecordFields fields;
  fields.version = 6;
  WriteBytes(savePath(), fields.Build());
  p.Read();
  EXPECT_EQ(p.coins, 1234);
  EXPECT_EQ(p.previousName, "Typed");
  EXPECT_TRUE(p.tutorialDone);
  EXPECT_EQ(p.musicVolume, -3.0f);
  // The next save is a version-12 file.
  ASSERT_TRUE(p.Save());
  PlayerData back;
  EXPECT_EQ(Parse(ReadBytes(savePath()), back).version, 12);
}

TEST_F(SaveFileTest, AVersion5FileIsKeptAsideAndReplacedByANewSave) {
  for (int32_t version : {5, 1}) {
    SCOPED_TRACE(version);
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
    PlayerData::DestroyInstance();
    RecordFields fields;
    fields.version = version;
    const Bytes old = fields.Build();
    WriteBytes(savePath(), old);
    PlayerData& p = Created();
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(p.characters, std::vector<std::string>{"Alley Tom"});
    EXPECT_EQ(p.themes, std::vector<std::string>{"Day"});
    EXPECT_EQ(p.missions.size(), 2u);
    EXPECT_EQ(ReadBytes(savePath() + ".old-1"), old) << "the old file is kept aside";
    PlayerData back;
    const SaveReadResult r = Parse(ReadBytes(savePath()), back);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.version, 12);
    EXPECT_EQ(Encode(back), Encode(p)) << "the file holds the new save";
    EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "older than version 6"));
  }
}

TEST_F(SaveFileTest, RacoonBecomesRaccoonInCharacterNamesUpToVersion10) {
  for (int32_t version : {6, 10, 11, 12}) {
    SCOPED_TRACE(version);
    RecordFields fields;
    fields.version = version;
    fields.characters = {"Alley Tom", "Rascal Racoon", "RacoonRacoon"};
    fields.accessories = {"Rascal Racoon:Hat"};
    fields.themes = {"Racoon Town"};
    fields.usedTheme = 0;
    PlayerData p;
    ASSERT_TRUE(Parse(fields.Build(), p).ok());
    if (version <= 10)
      EXPECT_EQ(p.characters,
                (std::vector<std::string>{"Alley Tom", "Rascal Raccoon", "RaccoonRaccoon"}));
    else
      EXPECT_EQ(p.characters, fields.characters);
    EXPECT_EQ(p.characterAccessories, fields.accessories) << "accessory keys are never rewritten";
    EXPECT_EQ(p.themes, fields.themes) << "theme names are never rewritten";
  }
}

TEST_F(SaveFileTest, ASaveShorterThanTheOldFileLeavesNoTail) {
  RecordFields big;
  big.characters.assign(20, std::string(40, 'c'));
  big.usedCharacter = 0;
  WriteBytes(savePath(), big.Build());
  PlayerData& p = Created();
  p.characters = {"Alley Tom"};
  ASSERT_TRUE(p.Save());
  const Bytes now = ReadBytes(savePath());
  EXPECT_EQ(now, SavedFile(p)) << "the file is exactly the new record";
  PlayerData back;
  ASSERT_TRUE(Parse(now, back).ok());
  EXPECT_EQ(back.characters, std::vector<std::string>{"Alley Tom"});
}

}  // namespace
