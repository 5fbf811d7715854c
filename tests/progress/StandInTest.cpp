// A stand-in record for runs that are not the player's (a replay watched, the title's demo):
// while it is up nothing reaches a file, whatever the run does to the record; afterwards the
// player's record is back as it was.

#include <gtest/gtest.h>

#include "progress/SaveTestSupport.h"

namespace {

using namespace save_test;

class StandIn : public SaveFixture {};

TEST_F(StandIn, NothingReachesTheFilesAndTheRecordComesBack) {
  PlayerData& p = Created();
  p.coins = 40;
  p.premium = 2;
  p.usedAccessory = 1;
  p.InsertScore(500, "Kit");
  ASSERT_TRUE(p.Save());
  const Bytes saved = ReadBytes(savePath());

  PlayerData::BeginStandIn();
  PlayerData::BeginStandIn();  // once up, it stays the same stand-in
  EXPECT_TRUE(PlayerData::standIn());
  p.coins = 9999;
  p.premium = 0;
  p.usedAccessory = -1;
  p.InsertScore(100000, "Demo");
  p.Add(ConsumableType::COIN_MAG);
  p.tutorialDone = !p.tutorialDone;
  EXPECT_TRUE(p.Save()) << "a stand-in save reports success";
  PlayerData::Create();  // a scene that wakes re-reads the save: not while a stand-in is up
  EXPECT_EQ(p.coins, 9999);
  PlayerData::NewSave();
  EXPECT_EQ(ReadBytes(savePath()), saved);
  EXPECT_FALSE(FileExists(savePath() + ".tmp"));

  PlayerData::EndStandIn();
  EXPECT_FALSE(PlayerData::standIn());
  EXPECT_EQ(PlayerData::instance(), &p);
  EXPECT_EQ(p.coins, 40);
  EXPECT_EQ(p.premium, 2);
  EXPECT_EQ(p.usedAccessory, 1);
  ASSERT_EQ(p.highscores.size(), 1u);
  EXPECT_EQ(p.highscores[0].name, "Kit");
  EXPECT_TRUE(p.consumables.empty());
  EXPECT_EQ(ReadBytes(savePath()), saved);
  PlayerData::EndStandIn();  // none up: nothing
  p.coins = 41;
  EXPECT_TRUE(p.Save());
  EXPECT_NE(ReadBytes(savePath()), saved) << "saves reach the file again";
}

TEST_F(StandIn, WithoutARecordItMakesANewPlayersAndForgetsIt) {
  PlayerData::BeginStandIn();
  ASSERT_NE(PlayerData::instance(), nullptr);
  EXPECT_EQ(PlayerData::instance()->coins, 0);
  EXPECT_FALSE(PlayerData::instance()->characters.empty());
  PlayerData::Create();
  PlayerData::instance()->Save();
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no save made for a run that was not the player's";
  PlayerData::EndStandIn();
  EXPECT_EQ(PlayerData::instance(), nullptr);
  Created();  // the first start happens now, as it would have
  EXPECT_TRUE(FileExists(savePath()));
}

}  // namespace
