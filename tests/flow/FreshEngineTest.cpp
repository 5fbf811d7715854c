// The game's state belongs to the engine it was made in: the player's record, the
// registries, the fishbone pool, the settings in force and the small counters and switches
// of the scenes. Whatever one engine changed, the next starts without it.

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FlowTestSupport.h"
#include "content/minis/ArcheryTarget.h"
#include "content/replay/ReplayScene.h"
#include "flow/CoroutineHandler.h"
#include "menus/DisplaySettings.h"
#include "menus/ShopUI.h"
#include "minis/Analytics.h"
#include "minis/ScriptEvents.h"
#include "minis/ScriptStateMachine.h"
#include "minis/SocialNetwork.h"
#include "minis/arrow.h"
#include "minis/drag.h"
#include "minis/paintGA.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/scene/SceneManager.h"
#include "progress/SaveFile.h"
#include "support/FreshEngineCase.h"
#include "support/ScratchFolder.h"
#include "track/Coin.h"
#include "track/CurvedWorld.h"

namespace {

using engine::Engine;
using engine::GameObject;
using flow_test::TestConsumable;
using testing_support::FreshEngineCase;

class Listening final : public ScriptStateMachine {
  ENGINE_COMPONENT(Listening)
 public:
  void OnEvent(std::string_view) override {}
};

// A save of a record of its own: true when it reached the file.
bool Saves(const std::string& folder) {
  PlayerData record;
  record.saveFile = folder + "/own.bin";
  return record.Save();
}

}  // namespace

TEST(FreshEngine, NothingAGameChangedReachesTheNextEngine) {
  testing_support::ScratchFolder folder{"alley-fresh"};
  ASSERT_FALSE(folder.path().empty());
  const std::string data = folder.path();
  engine::Debug::SetEchoToStderr(false);
  const FreshEngineCase cases[] = {
      {"the player's record", [&] { engine::Application::SetPersistentDataPath(data); PlayerData::Create(); },
       [] { return PlayerData::instance() == nullptr; }},
      {"a stand-in record", [] { PlayerData::BeginStandIn(); },
       [] { return !PlayerData::standIn() && PlayerData::instance() == nullptr; }},
      {"the theme registry", [] { CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase()); },
       [] { return ThemeDatabase::dictionnary() == nullptr && !ThemeDatabase::loaded(); }},
      {"the character registry", [] { CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase()); },
       [] { return CharacterDatabase::dictionary() == nullptr && !CharacterDatabase::loaded(); }},
      {"the power-up registry",
       [] {
         GameObject* magnet = GameObject::CreateTemplate("Magnet");
         ConsumableDatabase list("Consumables");
         list.consumbales.emplace_back(magnet->AddComponent<TestConsumable>());
         list.Load();
       },
       [] { return ConsumableDatabase::GetConsumbale(ConsumableType::COIN_MAG) == nullptr; }},
      {"the fishbone pool", [] { Coin::SetCoinPool(std::make_unique<Pooler>(nullptr, 0)); },
       [] { return Coin::coinPool() == nullptr; }},
      {"reduced motion", [] { CurvedWorld::SetReducedMotion(true); }, [] { return !CurvedWorld::reducedMotion(); }},
      {"the display settings", [] { DisplaySettings::current().largeText = true; },
       [] { return DisplaySettings::current() == DisplaySettings{}; }},
      {"a failing save",
       [] {
         SaveFile::SetStageHook([](SaveFile::Stage) {
           errno = ENOSPC;
           return false;
         });
       },
       [&] { return Saves(data); }},
      {"the replay asked for", [] { ReplayScene::SetRequest({"elsewhere.run", "Title", true, false}); },
       [] { return ReplayScene::request().path.empty() && ReplayScene::request().realTime; }},
      {"the archery hits",
       [] {
         GameObject* shot = GameObject::Create("Arrow");
         shot->AddComponent<arrow>();
         engine::Collision2D touch;
         touch.collider = shot->AddComponent<engine::BoxCollider2D>();
         GameObject::Create("Target")->AddComponent<ArcheryTarget>()->OnCollisionEnter2D(touch);
       },
       [] { return ArcheryTarget::hits() == 0; }},
      {"the analytics", [] { Analytics::Initialize(); }, [] { return !Analytics::isInitialized(); }},
      {"the social network", [] { SocialNetwork::Init(); SocialNetwork::ActivateApp(); },
       [] { return !SocialNetwork::IsInitialized() && SocialNetwork::activationCount() == 0; }},
      {"the drawing tools", [] { paintGA::SetToolType("eraser"); drag::SetToolType("pen"); },
       [] { return paintGA::toolType().empty() && drag::toolType().empty(); }},
      {"the script events",
       [] {
         GameObject::Create("Machine")->AddComponent<Listening>();
         ScriptEvents::Broadcast("go");
       },
       [] { return ScriptEvents::listenerCount() == 0 && ScriptEvents::broadcastCount() == 0; }},
  };
  FreshEngineCase::Run(cases);
  engine::Debug::SetEchoToStderr(true);
}

// The shop's load belongs to the engine that asked for it, even when the next engine is
// made where the last one was: a load that never finished opens nothing there.
TEST(FreshEngine, AShopLoadOfAGoneEngineIsNotOnItsWayInTheNext) {
  engine::Debug::SetEchoToStderr(false);
  std::optional<Engine> e;
  e.emplace();
  engine::SceneManager::SetBuildList({{ShopUI::k_SceneName, [] {}}});
  ASSERT_TRUE(ShopUI::LoadOver());
  EXPECT_TRUE(ShopUI::isOpenOrLoading());
  const Engine* first = &*e;
  e.reset();
  e.emplace();
  ASSERT_EQ(&*e, first);
  EXPECT_FALSE(ShopUI::isOpenOrLoading());
  engine::Debug::SetEchoToStderr(true);
}
