// What start-up loads besides the save: the theme and character registries (by label, once
// per engine, on the persistent task host), the power-up registry, the task host itself,
// and showing a character's accessory.

#include <gtest/gtest.h>

#include "FlowTestSupport.h"
#include "flow/CoroutineHandler.h"
#include "flow/RegistryLoader.h"
#include "platform/assets/Addressables.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace flow_test;
using engine::Addressables;
using engine::Debug;
using engine::LogLevel;

class RegistryTest : public FlowFixture {
 protected:
  ThemeData* AddTheme(const std::string& key, const std::string& name, int cost,
                      std::vector<std::string> labels = {"themeData"}) {
    auto t = std::make_unique<ThemeData>(key);
    t->themeName = name;
    t->cost = cost;
    return Addressables::Register<ThemeData>(key, std::move(t), std::move(labels));
  }
  Character* AddCharacter(const std::string& name, int accessories = 0) {
    engine::GameObject* root = engine::GameObject::CreateTemplate(name);
    Character* c = root->AddComponent<Character>();
    c->characterName = name;
    for (int i = 0; i < accessories; ++i) {
      engine::GameObject* child =
          engine::GameObject::Create("Accessory" + std::to_string(i), root->transform());
      auto* a = child->AddComponent<CharacterAccessories>();
      a->accessoryName = "A" + std::to_string(i);
      c->accessories.emplace_back(a);
    }
    Addressables::RegisterTemplate(name, root, {"characters"});
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1 / 30.f);
  }
};

TEST_F(RegistryTest, ThemesLoadOnceByLabelAndTheFirstOfANameWins) {
  ThemeData* day = AddTheme("day", "Day", 0);
  AddTheme("day2", "Day", 99);
  ThemeData* night = AddTheme("night", "Night", 500);
  AddTheme("other", "Unlabelled", 1, {"somethingElse"});
  EXPECT_EQ(ThemeDatabase::dictionnary(), nullptr);
  EXPECT_EQ(ThemeDatabase::GetThemeData("Day"), nullptr) << "before any load";

  CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
  CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());  // ends at once
  ASSERT_NE(ThemeDatabase::dictionnary(), nullptr) << "made before the first wait";
  EXPECT_FALSE(ThemeDatabase::loaded());
  Frames(3);
  EXPECT_TRUE(ThemeDatabase::loaded());
  EXPECT_EQ(ThemeDatabase::GetThemeData("Day"), day);
  EXPECT_EQ(ThemeDatabase::GetThemeData("Night"), night);
  EXPECT_EQ(ThemeDatabase::GetThemeData("Unlabelled"), nullptr);
  EXPECT_EQ(ThemeDatabase::GetThemeData("Nope"), nullptr);
  ASSERT_EQ(ThemeDatabase::dictionnary()->size(), 2u);
  EXPECT_EQ(ThemeDatabase::dictionnary()->at(0).first, "Day") << "in catalog order";
  EXPECT_EQ(ThemeDatabase::dictionnary()->at(1).first, "Night");

  // A later load changes nothing, even with new assets in the catalog.
  AddTheme("late", "Late", 3);
  CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
  Frames(3);
  EXPECT_EQ(ThemeDatabase::GetThemeData("Late"), nullptr);
}

TEST_F(RegistryTest, CharactersLoadOnceAndLabelledObjectsWithoutACharacterAreSkipped) {
  Character* tom = AddCharacter("Alley Tom");
  Character* raccoon = AddCharacter("Rascal Raccoon");
  engine::GameObject* prop = engine::GameObject::CreateTemplate("Prop");
  Addressables::RegisterTemplate("Prop", prop, {"characters"});
  EXPECT_EQ(CharacterDatabase::GetCharacter("Alley Tom"), nullptr) << "before any load";

  CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
  CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
  EXPECT_FALSE(CharacterDatabase::loaded());
  Frames(3);
  EXPECT_TRUE(CharacterDatabase::loaded());
  EXPECT_EQ(CharacterDatabase::GetCharacter("Alley Tom"), tom);
  EXPECT_EQ(CharacterDatabase::GetCharacter("Rascal Raccoon"), raccoon);
  EXPECT_EQ(CharacterDatabase::dictionary()->size(), 2u);
  EXPECT_EQ(CharacterDatabase::GetCharacter("Prop"), nullptr);
}

TEST_F(RegistryTest, AFailedLabelStillCompletesTheLoad) {
  Addressables::SetFailing("characters");
  CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
  Frames(3);
  EXPECT_TRUE(CharacterDatabase::loaded());
  EXPECT_TRUE(CharacterDatabase::dictionary()->empty());
}

TEST_F(RegistryTest, StartUpLoadsBothRegistriesOnceAndBringsThePlayerRecordUp) {
  AddTheme("day", "Day", 0);
  AddCharacter("Alley Tom");
  RegistryLoader::CreatePlayerData();
  // The record is there as soon as the call returns, while the registries need the frames that
  // follow.
  ASSERT_NE(PlayerData::instance(), nullptr);
  Frames(3);
  EXPECT_TRUE(ThemeDatabase::loaded());
  EXPECT_TRUE(CharacterDatabase::loaded());
  ASSERT_NE(ThemeDatabase::GetThemeData("Day"), nullptr);
  ASSERT_NE(CharacterDatabase::GetCharacter("Alley Tom"), nullptr);
  // A later start-up (the runner scene loaded again) re-reads the record and loads nothing.
  const auto* themes = ThemeDatabase::dictionnary();
  // Taken after the first load has settled, so one further catalog request in the second start-up
  // would change the count.
  const uint64_t requests = Addressables::requestCount();
  PlayerData::instance()->coins = 99;  // not saved: the re-read forgets it
  RegistryLoader::CreatePlayerData();
  Frames(3);
  EXPECT_EQ(Addressables::requestCount(), requests);
  EXPECT_EQ(ThemeDatabase::dictionnary(), themes);
  EXPECT_EQ(PlayerData::instance()->coins, 0);
}

// The record already exists when start-up runs, so its presence must not be taken as a sign that
// the registries were loaded too.
TEST_F(RegistryTest, ARecordBroughtUpWithoutTheRegistriesDoesNotKeepThemFromLoading) {
  // A screen that only needs the record (the music player's volumes) may come first.
  AddCharacter("Alley Tom");
  PlayerData::Create();
  EXPECT_EQ(CharacterDatabase::dictionary(), nullptr);
  RegistryLoader::CreatePlayerData();
  Frames(3);
  EXPECT_TRUE(CharacterDatabase::loaded());
  EXPECT_NE(CharacterDatabase::GetCharacter("Alley Tom"), nullptr);
}

TEST_F(RegistryTest, PowerUpsRegisterOncePerKindAndFirstWins) {
  auto make = [](const char* name, ConsumableType type) {
    auto* c = engine::GameObject::CreateTemplate(name)->AddComponent<TestConsumable>();
    c->type = type;
    return c;
  };
  TestConsumable* magnet = make("Magnet", ConsumableType::COIN_MAG);
  TestConsumable* magnet2 = make("Magnet2", ConsumableType::COIN_MAG);
  TestConsumable* life = make("Life", ConsumableType::EXTRALIFE);
  ConsumableDatabase db("Consumables");
  // Positions count from zero: the null at 1 gives the "empty entry 1" warning, and the second
  // magnet at 2 gives the "twice" warning and leaves the first in place. Loading must carry on
  // past both to reach the entry at 3.
  db.consumbales = {magnet, nullptr, magnet2, life};
  EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::COIN_MAG), nullptr)
      << "before Load";
  db.Load();
  EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::COIN_MAG), magnet);
  EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::EXTRALIFE), life);
  EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::INVINCIBILITY), nullptr);
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "twice"));
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "empty entry 1"));

  ConsumableDatabase other("Other");
  other.consumbales = {make("Shield", ConsumableType::INVINCIBILITY)};
  other.Load();  // the map exists: nothing is rebuilt
  EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::INVINCIBILITY), nullptr);
}

TEST_F(RegistryTest, APowerUpRunsOutAfterItsDuration) {
  auto* c = engine::GameObject::Create("Live")->AddComponent<TestConsumable>();
  c->duration = 0.1f;
  EXPECT_TRUE(c->active());
  e.Frame(0.05f);
  c->Tick(nullptr);
  EXPECT_TRUE(c->active());
  EXPECT_FLOAT_EQ(c->timeActive(), 0.05f);
  c->ResetTime();
  EXPECT_EQ(c->timeActive(), 0.0f);
  e.Frame(0.06f);
  c->Tick(nullptr);
  e.Frame(0.06f);
  c->Tick(nullptr);
  EXPECT_FALSE(c->active());
}

TEST_F(RegistryTest, SetupAccesoryShowsAtMostTheChosenOne) {
  Character* tmpl = AddCharacter("Alley Tom", 3);
  engine::GameObject* model = engine::Instantiate(tmpl->gameObject());
  Character* c = model->GetComponent<Character>();
  auto shown = [&] {
    std::vector<bool> v;
    for (auto& a : c->accessories) v.push_back(a->gameObject()->activeSelf());
    return v;
  };
  // If the copy still pointed at the template's children, the calls below would switch the
  // template's accessories and leave the model unchanged.
  ASSERT_NE(c->accessories[0]->gameObject(), tmpl->accessories[0]->gameObject())
      << "the instance's accessories are its own";
  c->SetupAccesory(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  c->SetupAccesory(-1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  // Turns the last accessory on first, so that the out-of-range 3 has something to hide; after -1
  // alone everything would already be off.
  c->SetupAccesory(2);
  c->SetupAccesory(3);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));

  Character* bare = AddCharacter("Bare");
  bare->SetupAccesory(0);  // nothing to show, nothing happens
  EXPECT_TRUE(bare->accessories.empty());
}

// Never ends by itself, so it stops only with its host. It counts once before its first wait, and
// the counter must outlive the task because it is held by pointer.
engine::Task CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::NextFrame();
  }
}

TEST_F(RegistryTest, TheTaskHostIsMadeOnFirstUseKeptAcrossLoadsAndGoneWhenDisabled) {
  engine::SceneManager::SetBuildList({{"A", [] {}}, {"B", [] {}}});
  engine::SceneManager::LoadScene("A");
  CoroutineHandler* h = CoroutineHandler::instance();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->gameObject()->name(), "CoroutineHandler");
  EXPECT_EQ(CoroutineHandler::instance(), h) << "one host";
  int frames = 0;
  CoroutineHandler::StartStaticCoroutine(CountFrames(&frames));
  e.Frame(1 / 30.f);
  engine::SceneManager::LoadScene("B");
  e.Frame(1 / 30.f);
  e.Frame(1 / 30.f);
  EXPECT_EQ(CoroutineHandler::instance(), h) << "survives the scene load";
  EXPECT_EQ(frames, 4) << "and its task goes on";

  engine::Handle<CoroutineHandler> old(h);
  h->gameObject()->SetActive(false);
  e.Frame(1 / 30.f);
  EXPECT_EQ(frames, 4) << "a disabled host runs nothing";
  EXPECT_EQ(old.get(), nullptr) << "it destroyed itself";
  CoroutineHandler* again = CoroutineHandler::instance();
  ASSERT_NE(again, nullptr);
  e.Frame(1 / 30.f);
  EXPECT_EQ(engine::GameObject::Find("CoroutineHandler"), again->gameObject());
}

}  // namespace
