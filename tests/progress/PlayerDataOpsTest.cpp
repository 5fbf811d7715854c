// The operations on the record: the high-score table, power-up stock, missions, NewSave and
// the re-read of Create.

#include <gtest/gtest.h>

#include <set>

#include "platform/app/Random.h"
#include "progress/SaveTestSupport.h"

namespace {

using namespace save_test;

// Runs PlayerData's operations and checks both the record in memory and what reaches the disk.
// Score tests use plain local records, while most of the others take the singleton from Created(),
// whose file lives at savePath(). Whether an operation saved is judged from that file: either it
// is parsed into a second record, or it is removed first so that a save would bring it back. A
// file that Created() should load must therefore be written before the call.
class PlayerDataOps : public SaveFixture {};

std::vector<int32_t> Scores(const PlayerData& p) {
  std::vector<int32_t> s;
  for (const auto& e : p.highscores) s.push_back(e.score);
  return s;
}

TEST(Highscore, HigherScoresSortFirst) {
  HighscoreEntry a{"a", 10}, b{"b", 20};
  // The result is positive when this entry has the lower score, so 10 against 20 sorts after it
  // and the table runs downwards. Names take no part: 10 against 10 gives 0 whatever they are.
  EXPECT_GT(a.CompareTo(b), 0);
  EXPECT_LT(b.CompareTo(a), 0);
  EXPECT_EQ(a.CompareTo(HighscoreEntry{"other", 10}), 0);
}

TEST(Highscore, ScorePlaceFollowsTheBinarySearch) {
  PlayerData p;
  EXPECT_EQ(p.GetScorePlace(5), 0) << "empty table";
  for (int s : {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}) p.highscores.push_back({"x", s});
  // A place is the index where the score would be inserted. 55 falls between 60 at index 4 and 50
  // at index 5, so it gets 5. A score below all ten gets 10, one past the last entry, so a place
  // is not always a valid index.
  struct Case {
    int score, place;
  } cases[] = {{1000, 0}, {100, 0}, {95, 1}, {50, 5}, {55, 5}, {10, 9}, {5, 10}};
  for (const Case& c : cases) EXPECT_EQ(p.GetScorePlace(c.score), c.place) << c.score;
  // Equal scores: the search returns the first equal entry it meets, not the first one.
  PlayerData ties;
  // With five equal entries the search over indices 0 to 4 probes the middle one, 2, and stops
  // there.
  for (int s : {50, 50, 50, 50, 50}) ties.highscores.push_back({"t", s});
  EXPECT_EQ(ties.GetScorePlace(50), 2);
}

TEST(Highscore, InsertKeepsTenAndPutsTiesAhead) {
  PlayerData p;
  for (int s : {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}) p.InsertScore(s, "n" + std::to_string(s));
  ASSERT_EQ(Scores(p), (std::vector<int32_t>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
  p.InsertScore(5, "low");
  EXPECT_EQ(p.highscores.size(), 10u);
  EXPECT_EQ(p.highscores.back().name, "n10") << "an eleventh, lowest score changes nothing";
  // 60 is found at index 4, so the new entry goes in there and pushes n60 to index 5. That makes
  // eleven entries, and the 10 at the end is cut off, leaving 20 as the lowest.
  p.InsertScore(60, "tie");
  EXPECT_EQ(p.highscores[4].name, "tie");
  EXPECT_EQ(p.highscores[5].name, "n60");
  EXPECT_EQ(p.highscores.size(), 10u);
  EXPECT_EQ(p.highscores.back().score, 20) << "the lowest entry dropped";
}

TEST_F(PlayerDataOps, AddAndConsumeSaveAndDropEmptyKinds) {
  PlayerData& p = Created();
  p.Add(ConsumableType::EXTRALIFE);
  p.Add(ConsumableType::COIN_MAG);
  p.Add(ConsumableType::COIN_MAG);
  {
    PlayerData back;
    ASSERT_TRUE(Parse(ReadBytes(savePath()), back).ok());
    EXPECT_EQ(back.consumables, (std::map<ConsumableType, int32_t>{
                                    {ConsumableType::COIN_MAG, 2}, {ConsumableType::EXTRALIFE, 1}}));
  }
  // Each kind takes eight bytes in the file, a four-byte kind and a four-byte count. Using up the
  // only EXTRALIFE must remove its entry, not leave a zero count, or the file would keep its size.
  const size_t sizeWithTwoKinds = ReadBytes(savePath()).size();
  p.Consume(ConsumableType::EXTRALIFE);
  EXPECT_EQ(p.consumables.count(ConsumableType::EXTRALIFE), 0u);
  EXPECT_EQ(ReadBytes(savePath()).size(), sizeWithTwoKinds - 8) << "one kind fewer saved";

  // Consuming what is not held neither changes anything nor saves.
  std::filesystem::remove(savePath());
  p.Consume(ConsumableType::INVINCIBILITY);
  EXPECT_FALSE(FileExists(savePath()));
  EXPECT_EQ(p.consumables.size(), 1u);
}

TEST_F(PlayerDataOps, OwnedItemsAppendWithoutSaving) {
  PlayerData& p = Created();
  std::filesystem::remove(savePath());
  p.AddCharacter("Rascal Raccoon");
  p.AddCharacter("Rascal Raccoon");
  p.AddTheme("Night");
  p.AddAccessory("Alley Tom:Party Hat");
  EXPECT_EQ(p.characters, (std::vector<std::string>{"Alley Tom", "Rascal Raccoon", "Rascal Raccoon"}));
  EXPECT_EQ(p.themes, (std::vector<std::string>{"Day", "Night"}));
  EXPECT_EQ(p.characterAccessories, std::vector<std::string>{"Alley Tom:Party Hat"});
  EXPECT_FALSE(FileExists(savePath()));
}

TEST_F(PlayerDataOps, ClaimingAMissionPaysReplacesAndSaves) {
  PlayerData& p = Created();
  p.missions[0]->reward = 3;
  p.missions[0]->progress = p.missions[0]->max;
  EXPECT_TRUE(p.AnyMissionComplete());
  // Claiming removes the first mission and moves the second down to index 0. Its address is taken
  // beforehand to show that it is the same object there and that the replacement was added behind
  // it.
  MissionBase* other = p.missions[1].get();
  p.ClaimMission(p.missions[0].get());
  EXPECT_EQ(p.premium, 3);
  ASSERT_EQ(p.missions.size(), 2u);
  EXPECT_EQ(p.missions[0].get(), other);
  EXPECT_FALSE(p.AnyMissionComplete());
  PlayerData back;
  ASSERT_TRUE(Parse(ReadBytes(savePath()), back).ok());
  EXPECT_EQ(back.premium, 3);

}

TEST_F(PlayerDataOps, ClaimingAMissionThatIsNotOpenPaysNothing) {
  PlayerData& p = Created();
  // This mission is never put into p.missions, so the claim must be turned down with a warning,
  // even if an open mission happens to be of the same kind.
  auto stray = MissionBase::GetNewMissionFromType(MissionBase::MissionType::PICKUP);
  stray->reward = 4;
  p.ClaimMission(stray.get());
  EXPECT_EQ(p.premium, 0);
  EXPECT_EQ(p.missions.size(), 2u);
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "not open"));
}

TEST_F(PlayerDataOps, AddMissionDrawsEveryKindAndCheckTopsUpToTwo) {
  PlayerData p;
  // The fixed seed makes the draws repeatable, so 200 of them either cover all five kinds on each
  // run or on none. AddMission itself does not stop at two; that limit belongs to
  // CheckMissionsCount.
  engine::Random::InitState(99);
  std::set<MissionBase::MissionType> seen;
  for (int i = 0; i < 200; ++i) p.AddMission();
  for (const auto& m : p.missions) {
    seen.insert(m->GetMissionType());
    EXPECT_GT(m->max, 0.0f) << "Created() ran";
  }
  EXPECT_EQ(seen.size(), 5u);
  PlayerData q;
  q.CheckMissionsCount();
  EXPECT_EQ(q.missions.size(), 2u);
  q.CheckMissionsCount();
  EXPECT_EQ(q.missions.size(), 2u);
}

TEST_F(PlayerDataOps, NewSaveResetsProgressButKeepsScoresNameFlagsAndVolumes) {
  RecordFields fields;
  WriteBytes(savePath(), fields.Build());
  PlayerData& p = Created();
  p.usedAccessory = 2;
  PlayerData::NewSave();
  EXPECT_EQ(p.coins, 0);
  EXPECT_EQ(p.premium, 0);
  EXPECT_TRUE(p.consumables.empty());
  EXPECT_EQ(p.characters, std::vector<std::string>{"Alley Tom"});
  EXPECT_EQ(p.themes, std::vector<std::string>{"Day"});
  EXPECT_TRUE(p.characterAccessories.empty());
  EXPECT_EQ(p.usedCharacter, 0);
  EXPECT_EQ(p.usedTheme, 0);
  EXPECT_EQ(p.usedAccessory, -1);
  EXPECT_EQ(p.ftueLevel, 0);
  EXPECT_EQ(p.rank, 0);
  EXPECT_EQ(p.missions.size(), 2u);
  // Kept:
  EXPECT_EQ(p.highscores.size(), 2u);
  EXPECT_EQ(p.previousName, "Zed");
  EXPECT_TRUE(p.tutorialDone);
  EXPECT_TRUE(p.licenceAccepted);
  EXPECT_EQ(p.masterVolume, -6.5f);
  EXPECT_EQ(p.musicVolume, -12.25f);
  // And saved:
  EXPECT_EQ(ReadBytes(savePath()), SavedFile(p));
}

TEST_F(PlayerDataOps, CreateReReadsTheFileOverUnsavedChanges) {
  PlayerData& p = Created();
  p.coins = 40;
  ASSERT_TRUE(p.Save());
  p.coins = 41;
  p.premium = 9;
  // The file holds 40 coins and no premium, while 41 and 9 exist only in memory. Create drops
  // both, so anything unsaved is lost, but it refills the same object and references such as p
  // stay valid.
  PlayerData::Create();
  EXPECT_EQ(PlayerData::instance(), &p) << "the same singleton";
  EXPECT_EQ(p.coins, 40);
  EXPECT_EQ(p.premium, 0);
}

TEST_F(PlayerDataOps, CreateTopsUpAFileWithFewerThanTwoMissions) {
  RecordFields fields;
  fields.missions = {};
  WriteBytes(savePath(), fields.Build());
  PlayerData& p = Created();
  EXPECT_EQ(p.missions.size(), 2u);
}

}  // namespace
