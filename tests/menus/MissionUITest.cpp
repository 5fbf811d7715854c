// The missions panel: rows and add-mission slots from the open missions, the progress text,
// claiming (the reward paid, a replacement drawn, the panel rebuilt), the add-mission slot,
// a row asset that fails, and a build started while another is loading.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menus/AdsForMission.h"
#include "menus/MissionEntry.h"
#include "menus/MissionUI.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "progress/SingleRunMission.h"
#include "support/ScratchFolder.h"

namespace {

using engine::GameObject;
using engine::Text;

// Thirty frames a second, the step for every frame these tests run.
constexpr float kFrame = 1.0f / 30.0f;

class MissionUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetPersistentDataPath(folder.path());
    PlayerData::Create();

    GameObject* row = GameObject::CreateTemplate("MissionRow");
    auto* entry = row->AddComponent<MissionEntry>();
    entry->descText = GameObject::Create("Desc", row->transform())->AddComponent<Text>();
    entry->rewardText = GameObject::Create("Reward", row->transform())->AddComponent<Text>();
    entry->progressText = GameObject::Create("Progress", row->transform())->AddComponent<Text>();
    entry->claimButton = GameObject::Create("Claim", row->transform())->AddComponent<engine::Button>();
    entry->background = row->AddComponent<engine::Image>();
    engine::Addressables::RegisterTemplate("MissionRow", row);

    GameObject* slot = GameObject::CreateTemplate("AddSlot");
    auto* add = slot->AddComponent<AdsForMission>();
    add->adsButton = GameObject::Create("Ads", slot->transform())->AddComponent<engine::Button>();
    add->newMissionText = GameObject::Create("New", slot->transform())->AddComponent<Text>();
    engine::Addressables::RegisterTemplate("AddSlot", slot);

    GameObject* panel = GameObject::Create("Missions");
    ui = panel->AddComponent<MissionUI>();
    ui->missionPlace = GameObject::Create("Place", panel->transform())->transform();
    ui->missionEntryPrefab = engine::AssetReference("MissionRow");
    ui->addMissionButtonPrefab = engine::AssetReference("AddSlot");
    panel->SetActive(false);
  }

  // Missions with (progress, goal, reward), as single-run missions.
  static void Missions(std::vector<std::array<float, 3>> list) {
    // Replaces the list in memory only; nothing is saved here. The player data owns the missions,
    // so each one is moved in.
    auto& missions = PlayerData::instance()->missions;
    missions.clear();
    for (auto [p, m, r] : list) {
      auto mission = std::make_unique<SingleRunMission>();
      mission->progress = p;
      mission->max = m;
      // The reward travels as a float only because it shares an array with progress and goal.
      mission->reward = static_cast<int32_t>(r);
      missions.push_back(std::move(mission));
    }
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kFrame);
  }

  // The live rows, in slot order: "desc | progress" or "desc | CLAIM", and "ADD" for a slot.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    engine::Transform* place = ui->missionPlace.get();
    for (int i = 0; i < place->childCount(); ++i) {
      GameObject* row = place->GetChild(i)->gameObject();
      // A rebuild can leave old rows under the panel until the engine removes them. Counting them
      // would show both the old and the new set.
      if (row->isMarkedForDestroy()) continue;
      if (auto* entry = row->GetComponent<MissionEntry>()) {
        const bool claim = entry->claimButton->gameObject()->activeSelf();
        // A row shows either its claim button or its progress text, so exactly one of the two must
        // be active.
        EXPECT_NE(claim, entry->progressText->gameObject()->activeSelf());
        out.push_back(entry->descText->text + " | " + (claim ? "CLAIM" : entry->progressText->text));
      } else if (row->GetComponent<AdsForMission>()) {
        out.push_back("ADD");
      }
    }
    return out;
  }

  // Counts children as they stand, including rows marked for destruction, and gives null for an
  // add slot. Use it only once a build has settled.
  MissionEntry* Row(int i) const { return ui->missionPlace->GetChild(i)->gameObject()->GetComponent<MissionEntry>(); }

  engine::Engine e;
  testing_support::ScratchFolder folder{"alley-missions-ui"};
  MissionUI* ui = nullptr;
};

TEST_F(MissionUITest, ShowsOneRowPerMissionAndAnAddSlotInAFreeSlot) {
  struct Case {
    const char* name;
    std::vector<std::array<float, 3>> missions;
    std::vector<std::string> rows;
  };
  // The panel has three slots: two missions leave one for ADD, three leave none, and a fourth is
  // kept in the save but not shown. Progress is cut to a whole number, so 12.7 reads 12. At 500 of
  // 500 the row offers the claim, at 499 it does not.
  const Case cases[] = {
      {"two missions under way, then a free slot",
       {{12.7f, 500, 1}, {0, 1, 2}},
       {"Run 500m in a single run | 12 / 500", "Run 1m in a single run | 0 / 1", "ADD"}},
      {"three missions fill every slot",
       {{1, 500, 1}, {500, 500, 1}, {499, 500, 1}},
       {"Run 500m in a single run | 1 / 500", "Run 500m in a single run | CLAIM", "Run 500m in a single run | 499 / 500"}},
      {"a save with more missions than slots shows the first three",
       {{1, 500, 1}, {2, 1000, 2}, {3, 1500, 3}, {4, 2000, 4}},
       {"Run 500m in a single run | 1 / 500", "Run 1000m in a single run | 2 / 1000",
        "Run 1500m in a single run | 3 / 1500"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Missions(c.missions);
    // The same panel is opened again for each case, so the rows of the previous case must be gone
    // as well.
    ui->CallOpen();
    EXPECT_TRUE(ui->gameObject()->activeSelf());
    // Rows load over several frames, one after another, so the panel is read only after the build
    // has had time to finish.
    Frames(6);
    EXPECT_FALSE(ui->isBuilding());
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(PlayerData::instance()->missions.size(), c.missions.size());  // nothing dropped
  }
}

TEST_F(MissionUITest, ClaimingPaysTheRewardAndDrawsAReplacement) {
  Missions({{500, 500, 3}, {10, 1000, 2}});
  PlayerData::instance()->premium = 4;
  ui->CallOpen();
  Frames(6);
  ASSERT_EQ(Rows()[0], "Run 500m in a single run | CLAIM");
  MissionEntry* complete = Row(0);
  EXPECT_EQ(complete->rewardText->text, "3");
  EXPECT_EQ(complete->background->color, complete->completedColor);
  EXPECT_EQ(Row(1)->background->color, Row(1)->notCompletedColor);

  // Pays 3 on top of 4. The claimed mission leaves the list, the 1000m one moves up to index 0 and
  // the replacement goes in at index 1, which is why index 1 is the one checked for being
  // incomplete.
  complete->claimButton->Press();
  EXPECT_EQ(PlayerData::instance()->premium, 7);
  ASSERT_EQ(PlayerData::instance()->missions.size(), 2u);  // topped up to two again
  EXPECT_FALSE(PlayerData::instance()->missions[1]->isComplete());
  Frames(6);
  const std::vector<std::string> rows = Rows();
  // Two missions and the free slot. The middle row is the drawn replacement, so its text is not
  // checked.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Run 1000m in a single run | 10 / 1000");
  EXPECT_EQ(rows[2], "ADD");

  // The claim was saved: a fresh read of the file has the new balance.
  PlayerData::Create();
  EXPECT_EQ(PlayerData::instance()->premium, 7);
}

TEST_F(MissionUITest, TheAddSlotAddsAMissionUntilEverySlotIsTaken) {
  Missions({{0, 500, 1}, {0, 1000, 2}});
  ui->CallOpen();
  Frames(6);
  // Index 2 because the two missions take the first two places.
  GameObject* slot = ui->missionPlace->GetChild(2)->gameObject();
  auto* add = slot->GetComponent<AdsForMission>();
  ASSERT_NE(add, nullptr);
  // The slot needs its way back to the panel, which has to be rebuilt once a mission is added.
  EXPECT_EQ(add->missionUI.get(), ui);
  EXPECT_FALSE(add->adsButton->gameObject()->activeSelf());
  EXPECT_FALSE(add->newMissionText->gameObject()->activeSelf());

  add->AddNewMission();
  add->AddNewMission();  // pressed twice before the panel is rebuilt: one mission only
  EXPECT_EQ(PlayerData::instance()->missions.size(), 3u);
  Frames(6);
  const std::vector<std::string> rows = Rows();
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "ADD"), 0);
  // Loads the player data again, so the third mission must have been saved.
  PlayerData::Create();
  EXPECT_EQ(PlayerData::instance()->missions.size(), 3u);
}

TEST_F(MissionUITest, ARowThatFailsToLoadStopsTheBuildThere) {
  Missions({{0, 500, 1}, {0, 1000, 2}});
  // Only the add slot fails, so both mission rows still load before the build stops.
  engine::Addressables::SetFailing("AddSlot");
  ui->CallOpen();
  Frames(6);
  EXPECT_EQ(Rows().size(), 2u);  // the two missions; the free slot stays empty
  // The flag must clear after a failure too, not just at the end of a full build.
  EXPECT_FALSE(ui->isBuilding());
}

TEST_F(MissionUITest, ALaterBuildTakesOverFromOneStillLoading) {
  Missions({{0, 500, 1}, {0, 1000, 2}});
  ui->CallOpen();
  Frames(1);
  ui->CallOpen();  // the first build has made one row and waits for the second
  Frames(8);
  // Exactly one set of rows: had the first build carried on beside the second, missions would
  // appear twice.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Run 500m in a single run | 0 / 500", "Run 1000m in a single run | 0 / 1000",
                                              "ADD"}));
  ui->Close();
  EXPECT_FALSE(ui->gameObject()->activeSelf());
}

}  // namespace
