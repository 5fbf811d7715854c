// Scene loading: single, additive, asynchronous with progress, unload, kept objects.

#include <gtest/gtest.h>

#include "platform/app/Debug.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/Recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Recorder;

namespace {
// The shop builder reads this when the scene loads, so a test must set it before loading "shop".
Journal* g_Journal = nullptr;
// Starts false, so expecting true also proves that LateUpdate ran in the frame that asked for the
// load.
bool g_MainStillThereInLateUpdate = false;

class LoadInUpdate : public Behaviour {
  ENGINE_COMPONENT(LoadInUpdate)
 public:
  // Index 2 is "MenuScene", counting from zero in BuildList. The loader is not kept, so the single
  // load removes it and the request is not repeated in the next frame.
  void Update() override { SceneManager::LoadScene(2); }
  void LateUpdate() override { g_MainStillThereInLateUpdate = GameObject::Find("main-object") != nullptr; }
};

void BuildList() {
  SceneManager::SetBuildList({
      {"main", [] { GameObject::Create("main-object"); }},
      {"shop",
       [] {
         // Awake waits for the builder to finish: the journal set afterwards is seen.
         auto* r = GameObject::Create("shop-object")->AddComponent<Recorder>();
         r->tag = "shop";
         r->journal = g_Journal;
       }},
      {"MenuScene", [] { GameObject::Create("menu-object"); }},
  });
}
}  // namespace

TEST(Scenes, SingleAndAdditiveLoadsAndUnload) {
  Journal j;  // outlives the engine, whose teardown still records
  Engine e;
  g_Journal = &j;
  BuildList();
  SceneManager::LoadScene("main");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "main");
  EXPECT_NE(GameObject::Find("main-object"), nullptr);

  auto* kept = GameObject::Create("music");
  // Exempts the object from the single load further down, where comparing pointers shows that the
  // same object survived rather than a new one of that name.
  DontDestroyOnLoad(kept);

  // Called between frames, the load is complete on return, so the lookups below need no Frame
  // call.
  SceneManager::LoadScene("shop", LoadSceneMode::Additive);
  EXPECT_NE(GameObject::Find("shop-object"), nullptr);
  EXPECT_EQ(j.IndexOf("shop.Awake"), 0);  // woke once the builder had set its fields
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "main");

  SceneManager::UnloadSceneAsync("shop");
  // The unload is given one frame to take effect before its results are checked.
  e.Frame(1 / 30.f);
  EXPECT_EQ(GameObject::Find("shop-object"), nullptr);
  EXPECT_EQ(j.Count("shop.OnDestroy"), 1);
  EXPECT_EQ(SceneManager::sceneCount(), 1);

  // Loading during a frame happens at the end of that frame.
  GameObject::Create("loader")->AddComponent<LoadInUpdate>();
  // Order inside this frame: Update asks for the load, LateUpdate still finds main-object, then
  // the scenes are swapped.
  e.Frame(1 / 30.f);
  EXPECT_TRUE(g_MainStillThereInLateUpdate);
  EXPECT_EQ(GameObject::Find("main-object"), nullptr);
  EXPECT_NE(GameObject::Find("menu-object"), nullptr);
  EXPECT_EQ(GameObject::Find("music"), kept);
  // The swap at the end of the frame restarts this clock, so it reads zero here and one step of
  // 1/30 s after the next frame.
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0f, 1e-6f);
  e.Frame(1 / 30.f);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 1 / 30.f, 1e-5f);
}

TEST(Scenes, AsyncLoadStopsAtNinetyPercentUntilActivated) {
  Engine e;
  BuildList();
  SceneManager::LoadScene("main");
  auto op = SceneManager::LoadSceneAsync("MenuScene");
  ASSERT_TRUE(op);
  // Set before the first frame runs, so that the load cannot activate before it is held back.
  op->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) e.Frame(1 / 30.f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_NE(GameObject::Find("main-object"), nullptr);
  // Releasing the hold changes nothing by itself here; the next frame performs the activation and
  // takes progress from 0.9 to 1.
  op->allowSceneActivation = true;
  e.Frame(1 / 30.f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("menu-object"), nullptr);
}

TEST(Scenes, UnknownNamesAndIndicesChangeNothing) {
  Engine e;
  BuildList();
  SceneManager::LoadScene("main");
  Debug::ClearLines();
  SceneManager::LoadScene("nope");
  // The list has three entries, so valid indices are 0 to 2.
  SceneManager::LoadScene(7);
  EXPECT_EQ(SceneManager::LoadSceneAsync("nope"), nullptr);
  EXPECT_EQ(SceneManager::UnloadSceneAsync("nope"), nullptr);
  e.Frame(1 / 30.f);
  // One error for each refused call: two LoadScene, one LoadSceneAsync and one UnloadSceneAsync.
  EXPECT_EQ(Debug::Count(LogLevel::Error), 4);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "main");
  EXPECT_NE(GameObject::Find("main-object"), nullptr);
  Debug::ClearLines();
}
