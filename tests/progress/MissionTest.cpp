// Missions: kinds, targets, rewards, descriptions, completion and the 12-byte record.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/app/Random.h"
#include "progress/MissionBase.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"

namespace {

using Type = MissionBase::MissionType;

// Seeds the generator so that the next Random::Range(0, 4) gives `index`.
void SeedForIndex(int index) {
  for (int32_t seed = 1;; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(0, 4) == index) {
      engine::Random::InitState(seed);
      return;
    }
  }
}

struct KindCase {
  Type type;
  float targets[4];
  bool progressBar;
  const char* descFor1000;  // description at a target of 1000
};
const KindCase kKinds[] = {
    {Type::SINGLE_RUN, {500, 1000, 1500, 2000}, false, "Run 1000m in a single run"},
    {Type::PICKUP, {1000, 2000, 3000, 4000}, true, "Pickup 1000 fishbones"},
    {Type::OBSTACLE_JUMP, {20, 50, 75, 100}, true, "Jump over 1000 barriers"},
    {Type::SLIDING, {20, 30, 75, 150}, true, "Slide for 1000m"},
    {Type::MULTIPLIER, {3, 5, 8, 10}, false, "Reach a x1000 multiplier"},
};

TEST(Mission, EachKindDrawsItsTargetsAndRewardsAndDescribesItself) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(static_cast<int>(k.type));
    auto m = MissionBase::GetNewMissionFromType(k.type);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetMissionType(), k.type);
    EXPECT_EQ(m->HaveProgressBar(), k.progressBar);
    EXPECT_EQ(m->progress, 0.0f);
    EXPECT_EQ(m->max, 0.0f);
    EXPECT_EQ(m->reward, 0);
    for (int i = 0; i < 4; ++i) {
      SeedForIndex(i);
      m->progress = 7;
      m->Created();
      EXPECT_EQ(m->max, k.targets[i]);
      EXPECT_EQ(m->reward, i + 1);
      EXPECT_EQ(m->progress, 0.0f);
    }
    m->max = 1000;
    EXPECT_EQ(m->GetMissionDesc(), k.descFor1000);
  }
}

TEST(Mission, DescriptionsTruncateIntegersAndPrintPickupFloatsShortest) {
  auto run = MissionBase::GetNewMissionFromType(Type::SINGLE_RUN);
  run->max = 1500.9f;
  EXPECT_EQ(run->GetMissionDesc(), "Run 1500m in a single run");
  run->max = std::nanf("");
  EXPECT_EQ(run->GetMissionDesc(), "Run 0m in a single run");
  run->max = 1e20f;
  EXPECT_EQ(run->GetMissionDesc(), "Run 2147483647m in a single run");

  auto pick = MissionBase::GetNewMissionFromType(Type::PICKUP);
  pick->max = 2000;
  EXPECT_EQ(pick->GetMissionDesc(), "Pickup 2000 fishbones");
  pick->max = 2.5f;
  EXPECT_EQ(pick->GetMissionDesc(), "Pickup 2.5 fishbones");
}

TEST(Mission, CompleteWhenProgressReachesTheTarget) {
  auto m = MissionBase::GetNewMissionFromType(Type::SINGLE_RUN);
  m->max = 500;
  m->progress = 499;
  EXPECT_FALSE(m->isComplete());
  m->progress = 500;
  EXPECT_TRUE(m->isComplete());
  m->progress = 650;
  EXPECT_TRUE(m->isComplete());
  m->max = 0;
  m->progress = 0;
  EXPECT_FALSE(m->isComplete()) << "0/0 is not a completion";
}

TEST(Mission, UnknownKindsYieldNoMission) {
  EXPECT_EQ(MissionBase::GetNewMissionFromType(Type::MAX), nullptr);
  EXPECT_EQ(MissionBase::GetNewMissionFromType(static_cast<Type>(-1)), nullptr);
  EXPECT_EQ(MissionBase::GetNewMissionFromType(static_cast<Type>(99)), nullptr);
}

TEST(Mission, RecordIsTwelveBytesAndLoadsExactlyAsStored) {
  auto m = MissionBase::GetNewMissionFromType(Type::SLIDING);
  m->progress = 12.75f;
  m->max = 30;
  m->reward = 2;
  SaveWriter w;
  m->Serialize(w);
  ASSERT_EQ(w.size(), MissionBase::k_RecordSize);
  EXPECT_EQ(w.bytes(), (std::vector<uint8_t>{0x00, 0x00, 0x4C, 0x41, 0x00, 0x00, 0xF0, 0x41,
                                             0x02, 0x00, 0x00, 0x00}));

  auto back = MissionBase::GetNewMissionFromType(Type::SLIDING);
  engine::Random::InitState(5);
  const auto before = engine::Random::state();
  SaveReader r(w.bytes());
  ASSERT_TRUE(back->Deserialize(r));
  EXPECT_EQ(back->progress, 12.75f);
  EXPECT_EQ(back->max, 30.0f);
  EXPECT_EQ(back->reward, 2);
  const auto after = engine::Random::state();
  EXPECT_EQ(before.x, after.x) << "loading draws nothing";

  SaveReader shortRecord(w.bytes().data(), 11);
  EXPECT_FALSE(back->Deserialize(shortRecord));
  EXPECT_EQ(back->progress, 12.75f) << "a short record leaves the mission as it was";
}

}  // namespace
