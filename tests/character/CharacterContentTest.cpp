// The game's two characters: each with the animation controller the runner drives, idle
// variants, the hit restart, its own voice and accessories that show one at a time; a run
// loads the saved character and accessory by name, and a saved name the game no longer has
// gives the default character without an accessory, the save left as it was.

#include <set>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterAccessories.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/RandomAnimation.h"
#include "character/RestartRunning.h"
#include "content/runner/AlleyTom.h"
#include "content/runner/Raccoon.h"
#include "flow/RunSetup.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorState.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"
#include "support/RunnerFixture.h"
#include "track/TrackManager.h"

using namespace runner_test;

namespace {

Character* Template(const char* name) {
  auto* go = dynamic_cast<GameObject*>(engine::Addressables::Peek(name));
  return go ? go->GetComponent<Character>() : nullptr;
}

template <class T>
bool Has(const engine::AnimatorState* s) {
  if (!s) return false;
  for (const auto& b : s->behaviours())
    if (dynamic_cast<T*>(b.get())) return true;
  return false;
}

class CharacterContentTest : public RunnerFixture {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    Raccoon::Register();
  }
  // Which accessories of a character show.
  static std::vector<bool> Shown(const Character* c) {
    std::vector<bool> out;
    for (const auto& a : c->accessories) out.push_back(a && a->gameObject()->activeInHierarchy());
    return out;
  }
};

TEST_F(CharacterContentTest, BothCharactersHaveWhatTheRunnerDrives) {
  using Type = engine::AnimatorControllerParameterType;
  const std::pair<const char*, Type> parameters[] = {{"Dead", Type::Bool},      {"Moving", Type::Bool},
                                                     {"Jumping", Type::Bool},   {"Sliding", Type::Bool},
                                                     {"JumpSpeed", Type::Float}, {"Hit", Type::Trigger}};
  std::set<const engine::AudioClip*> voices;
  for (const char* name : {AlleyTom::kName, Raccoon::kName}) {
    SCOPED_TRACE(name);
    Character* c = Template(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->characterName, name);
    ASSERT_NE(c->animator.get(), nullptr);
    const engine::AnimatorController* ctrl = c->animator->controller().get();
    ASSERT_NE(ctrl, nullptr);
    for (const auto& [param, type] : parameters) {
      const int i = ctrl->FindParameter(engine::Animator::StringToHash(param));
      ASSERT_GE(i, 0) << param;
      EXPECT_EQ(ctrl->parameters()[static_cast<size_t>(i)].type, type) << param;
    }
    for (const char* state : {"Start", "runStart", "Hit", "Death"}) EXPECT_NE(ctrl->FindState(state), nullptr) << state;
    EXPECT_TRUE(Has<RandomAnimation>(ctrl->FindState("Start")));
    EXPECT_TRUE(Has<RestartRunning>(ctrl->FindState("Hit")));
    EXPECT_GE(c->accessories.size(), 2u);
    for (const auto& a : c->accessories) {
      ASSERT_TRUE(a);
      EXPECT_FALSE(a->accessoryName.empty());
      EXPECT_TRUE(a->transform()->IsChildOf(c->transform()));  // worn on the model
      EXPECT_GT(a->transform()->childCount(), 0);              // with shapes of its own
    }
    for (const auto& clip : {c->jumpSound, c->hitSound, c->deathSound}) {
      ASSERT_NE(clip, nullptr);
      voices.insert(clip.get());
    }
  }
  EXPECT_EQ(voices.size(), 6u);  // each its own voice
  EXPECT_NE(std::string(Raccoon::kName).find("Raccoon"), std::string::npos);
}

TEST_F(CharacterContentTest, SetupAccesoryShowsOnlyTheChosenOne) {
  for (const char* name : {AlleyTom::kName, Raccoon::kName}) {
    Character* c = engine::Instantiate(Template(name)->gameObject())->GetComponent<Character>();
    const int n = static_cast<int>(c->accessories.size());
    for (int chosen = -1; chosen <= n; ++chosen) {
      c->SetupAccesory(chosen);
      const std::vector<bool> shown = Shown(c);
      for (int i = 0; i < n; ++i) EXPECT_EQ(shown[static_cast<size_t>(i)], i == chosen) << name << " " << chosen << " " << i;
    }
  }
}

TEST_F(CharacterContentTest, ARunWearsTheSavedCharacterAndAccessoryOrFallsBackToTheDefault) {
  struct Case {
    std::vector<std::string> owned;
    int used, accessory;
    const char* runsWith;
    int shows;  // the accessory shown, -1 none
  };
  const Case cases[] = {
      {{AlleyTom::kName, Raccoon::kName}, 1, 1, Raccoon::kName, 1},
      {{AlleyTom::kName}, 0, 0, AlleyTom::kName, 0},
      {{"Test Runner", AlleyTom::kName}, 0, 1, AlleyTom::kName, -1},  // a name the game no longer has
      {{AlleyTom::kName}, 4, 0, AlleyTom::kName, 0},  // an index past the list: read back as the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owned.front() + " #" + std::to_string(c.used));
    beforeEnable = [&] {
      PlayerData* pd = PlayerData::instance();
      pd->characters = c.owned;
      pd->usedCharacter = c.used;
      pd->usedAccessory = c.accessory;
      pd->Save();
    };
    Build(true);
    RunUntilMoving();
    Character* model = controller->character.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->characterName, c.runsWith);
    EXPECT_EQ(model->transform()->parent(), body->transform());
    const std::vector<bool> shown = Shown(model);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], static_cast<int>(i) == c.shows) << i;
    // Nothing of the save is lost: it still lists what it listed.
    PlayerData::instance()->Read();
    EXPECT_EQ(PlayerData::instance()->characters, c.owned);
    RunSetup::End(track);
    engine::SceneManager::LoadScene(RunnerScene::kSceneName);  // a fresh scene for the next case
    PlayerData::DestroyInstance();  // and a record read from the next case's save
  }
}

}  // namespace
