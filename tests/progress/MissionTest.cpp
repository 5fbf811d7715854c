// Missions: kinds, targets, rewards, descriptions, completion and the 12-byte record.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Random.h"
#include "progress/MissionBase.h"
#include "progress/PlayerData.h"
#include "progress/RunView.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"

namespace {

using Type = MissionBase::MissionType;

// Seeds the generator so that the next Random::Range(0, 4) gives `index`.
void SeedForIndex(int index) {
  // Tries seeds from 1 upwards until the first draw matches. `index` must be 0 to 3, the values
  // this draw can give; the search has no other way to end.
  for (int32_t seed = 1;; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(0, 4) == index) {
      // The trial draw has already advanced the generator, so the seed is set again to make the
      // caller's next draw the matching one.
      engine::Random::InitState(seed);
      return;
    }
  }
}

// What one mission kind is expected to show. The targets stand in draw order, and the position
// also sets the reward: for a single run, index 2 means a target of 1500 and a reward of 3.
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
    // A mission from the factory is blank: target and reward stay 0 until Created draws them or
    // Deserialize loads them.
    EXPECT_EQ(m->progress, 0.0f);
    EXPECT_EQ(m->max, 0.0f);
    EXPECT_EQ(m->reward, 0);
    for (int i = 0; i < 4; ++i) {
      SeedForIndex(i);
      // A value other than 0 is set first, so the check below proves that Created resets the
      // progress.
      m->progress = 7;
      m->Created();
      EXPECT_EQ(m->max, k.targets[i]);
      EXPECT_EQ(m->reward, i + 1);
      EXPECT_EQ(m->progress, 0.0f);
    }
    // One target is used for each kind, even where it could never be drawn, so that the
    // descriptions differ only in their wording.
    m->max = 1000;
    EXPECT_EQ(m->GetMissionDesc(), k.descFor1000);
  }
}

TEST(Mission, DescriptionsTruncateIntegersAndPrintPickupFloatsShortest) {
  auto run = MissionBase::GetNewMissionFromType(Type::SINGLE_RUN);
  run->max = 1500.9f;
  EXPECT_EQ(run->GetMissionDesc(), "Run 1500m in a single run");
  // Converting NaN or 1e20 to an integer with a plain cast is undefined in C++. The description
  // must give 0 for NaN and stop at the largest 32-bit integer, 2147483647, for values too large.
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
  // A plain progress >= max comparison would call this complete. The state is a real one: a
  // mission has 0 in both fields before its target is drawn.
  m->max = 0;
  m->progress = 0;
  EXPECT_FALSE(m->isComplete()) << "0/0 is not a completion";
}

TEST(Mission, UnknownKindsYieldNoMission) {
  EXPECT_EQ(MissionBase::GetNewMissionFromType(Type::MAX), nullptr);
  // Values below and above the known kinds both give null, so a caller that takes a kind from a
  // file has to check the result.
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
  // The layout is progress, max, reward, each four bytes with the low byte first: 12.75 is
  // 0x414C0000, 30 is 0x41F00000, and 2 is a plain integer. The kind is not in these bytes, so a
  // reader must know it beforehand to build the right mission, as the next step does.
  EXPECT_EQ(w.bytes(), (std::vector<uint8_t>{0x00, 0x00, 0x4C, 0x41, 0x00, 0x00, 0xF0, 0x41,
                                             0x02, 0x00, 0x00, 0x00}));

  auto back = MissionBase::GetNewMissionFromType(Type::SLIDING);
  engine::Random::InitState(5);
  // The generator state is compared around the load because Created draws from it. Loading through
  // Created would shift the random values of everything that draws later.
  const auto before = engine::Random::state();
  SaveReader r(w.bytes());
  ASSERT_TRUE(back->Deserialize(r));
  EXPECT_EQ(back->progress, 12.75f);
  EXPECT_EQ(back->max, 30.0f);
  EXPECT_EQ(back->reward, 2);
  const auto after = engine::Random::state();
  EXPECT_EQ(before.x, after.x) << "loading draws nothing";

  // Eleven bytes hold progress and max whole and cut the reward one byte short, so the failure
  // comes only at the last field.
  SaveReader shortRecord(w.bytes().data(), 11);
  EXPECT_FALSE(back->Deserialize(shortRecord));
  EXPECT_EQ(back->progress, 12.75f) << "a short record leaves the mission as it was";
}

// ---- watching runs ----

// One frame of a run as a mission sees it.
struct Seen {
  float distance = 0;
  int32_t multiplier = 1;
  int32_t coins = 0;
  bool jumping = false;
  bool sliding = false;
  std::vector<RunView::Overlap> under;  // what the look under the runner finds
};

// A run that the test drives by hand: it assigns `now` before each call, and the mission reads
// that frame through the RunView interface.
class ScriptedRun final : public RunView {
 public:
  Seen now;
  float worldDistance() const override { return now.distance; }
  int32_t multiplier() const override { return now.multiplier; }
  int32_t coins() const override { return now.coins; }
  bool isJumping() const override { return now.jumping; }
  bool isSliding() const override { return now.sliding; }
  // Fills at most out.size() entries and returns how many were written, dropping the rest, so the
  // caller may read only that many.
  int LookUnder(std::span<Overlap> out) const override {
    int n = 0;
    for (const Overlap& o : now.under)
      if (static_cast<size_t>(n) < out.size()) out[static_cast<size_t>(n++)] = o;
    return n;
  }
};

// The id lets a mission recognise a barrier it has already counted, and the flag sets barriers
// apart from obstacles that fill one lane, which do not count.
RunView::Overlap Barrier(uint32_t id) { return {engine::ObjectId{id, 1}, true}; }
RunView::Overlap LaneBlock(uint32_t id) { return {engine::ObjectId{id, 1}, false}; }
// The road is something found under the runner that is neither a barrier nor an identified object,
// so its id stays at the default.
RunView::Overlap Road() { return {engine::ObjectId{}, false}; }

Seen At(float d) {
  Seen s;
  s.distance = d;
  return s;
}
Seen Sliding(float d) {
  Seen s = At(d);
  s.sliding = true;
  return s;
}
Seen Coins(int32_t c) {
  Seen s;
  s.coins = c;
  return s;
}
Seen Multiplier(int32_t m) {
  Seen s;
  s.multiplier = m;
  return s;
}
// The values are given by position, so they must follow the field order of Seen: distance,
// multiplier, coins, jumping, sliding, under.
Seen Jumping(std::vector<RunView::Overlap> under) { return Seen{0, 1, 0, true, false, std::move(under)}; }
Seen Standing(std::vector<RunView::Overlap> under) { return Seen{0, 1, 0, false, false, std::move(under)}; }

TEST(Mission, EachKindMeasuresTheRunsItWatches) {
  struct Case {
    const char* name;
    Type type;
    float max;
    float progress;                      // before the first run
    std::vector<std::vector<Seen>> runs;  // each run: RunStart, then one Update per frame
    float expected;
    bool complete;
  };
  // Distance and coins are totals of the run, so a mission adds the change since the last frame.
  // Fishbones seen as 150 and then 400 count 400, not 550. For the slide case, 10 to 13, 13 to 16
  // and 30 to 31 give 3 + 3 + 1 = 7, while 16 to 30 ends in a frame without sliding and adds
  // nothing.
  const Case cases[] = {
      {"a single run reaching the target", Type::SINGLE_RUN, 500, 0, {{At(120), At(499.5f), At(500)}}, 500, true},
      {"a single run counts one run only", Type::SINGLE_RUN, 500, 0, {{At(300)}, {At(40)}}, 40, false},
      {"a complete single run not claimed is lost at the next run", Type::SINGLE_RUN, 500, 0, {{At(650)}, {}}, 0,
       false},
      {"a complete mission keeps counting past its target", Type::SINGLE_RUN, 500, 0, {{At(500), At(720)}}, 720,
       true},
      {"fishbones add up over runs", Type::PICKUP, 1000, 0, {{Coins(150), Coins(400)}, {}}, 400, false},
      {"the next run's fishbones add to the last", Type::PICKUP, 1000, 400, {{Coins(0), Coins(250)}}, 650, false},
      {"fishbones reaching the target", Type::PICKUP, 1000, 990, {{Coins(4), Coins(10)}}, 1000, true},
      {"the best multiplier of the run", Type::MULTIPLIER, 3, 0, {{Multiplier(1), Multiplier(2), Multiplier(1)}}, 2,
       false},
      {"a multiplier short of the target starts the next run at 0", Type::MULTIPLIER, 3, 0, {{Multiplier(2)}, {}}, 0,
       false},
      {"reaching the multiplier", Type::MULTIPLIER, 3, 0, {{Multiplier(2), Multiplier(3), Multiplier(1)}}, 3, true},
      {"only the distance slid counts", Type::SLIDING, 20, 0,
       {{At(10), Sliding(13), Sliding(16), At(30), Sliding(31)}}, 7, false},
      {"twelve metres slid in each of two runs", Type::SLIDING, 30, 0,
       {{At(50), Sliding(56), Sliding(62), At(70)}, {At(0), Sliding(4), Sliding(12)}}, 24, false},
      {"one barrier under the runner for several frames counts once", Type::OBSTACLE_JUMP, 20, 0,
       {{Jumping({Road(), Barrier(7)}), Jumping({Barrier(7), Road()}), Jumping({Barrier(7)})}}, 1, false},
      {"two barriers in one jump count twice", Type::OBSTACLE_JUMP, 20, 0,
       {{Jumping({Barrier(7)}), Jumping({Barrier(7), Barrier(8)})}}, 2, false},
      {"an obstacle in one lane does not count", Type::OBSTACLE_JUMP, 20, 0,
       {{Jumping({LaneBlock(5)}), Jumping({LaneBlock(6), Road()})}}, 0, false},
      {"a lane obstacle between two looks at the same barrier changes nothing", Type::OBSTACLE_JUMP, 20, 0,
       {{Jumping({Barrier(7)}), Jumping({LaneBlock(5)}), Jumping({Barrier(7)})}}, 1, false},
      {"a barrier under a runner that is not jumping does not count", Type::OBSTACLE_JUMP, 20, 0,
       {{Standing({Barrier(7)}), Standing({Barrier(8)})}}, 0, false},
      {"barriers add up over runs", Type::OBSTACLE_JUMP, 20, 19, {{Jumping({Barrier(7)})}}, 20, true},
      {"the same barrier in the next run counts again", Type::OBSTACLE_JUMP, 20, 0,
       {{Jumping({Barrier(7)})}, {Jumping({Barrier(7)})}}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = MissionBase::GetNewMissionFromType(c.type);
    m->max = c.max;
    m->progress = c.progress;
    ScriptedRun run;
    for (const auto& frames : c.runs) {
      // Every run starts from a blank frame, so RunStart does not see the last totals of the run
      // before. A run without frames still calls RunStart, which is how the cases ending in {}
      // show what the start alone resets or keeps.
      run.now = Seen{};
      m->RunStart(run);
      for (const Seen& f : frames) {
        run.now = f;
        m->Update(run);
      }
    }
    EXPECT_FLOAT_EQ(m->progress, c.expected);
    EXPECT_EQ(m->isComplete(), c.complete);
  }
}

TEST(Mission, ThePlayersMissionsAllWatchTheRunInTurn) {
  PlayerData data;
  data.missions.push_back(MissionBase::GetNewMissionFromType(Type::SINGLE_RUN));
  data.missions.push_back(MissionBase::GetNewMissionFromType(Type::PICKUP));
  // These missions never went through Created, so their target is still 0. 1000 lies above
  // everything reached below, which keeps both incomplete to the end.
  for (auto& m : data.missions) m->max = 1000;
  data.missions[0]->progress = 800;
  data.missions[1]->progress = 10;
  ScriptedRun run;
  // The start resets the single run's 800 to 0 but keeps the 10 fishbones, as that kind adds up
  // over runs.
  data.StartRunMissions(run);
  EXPECT_EQ(data.missions[0]->progress, 0.0f);
  EXPECT_EQ(data.missions[1]->progress, 10.0f);
  run.now = At(250);
  run.now.coins = 30;
  data.UpdateMissions(run);
  EXPECT_EQ(data.missions[0]->progress, 250.0f);
  // 10 kept from before plus the 30 picked up in this run.
  EXPECT_EQ(data.missions[1]->progress, 40.0f);
  EXPECT_FALSE(data.AnyMissionComplete());
}

}  // namespace
