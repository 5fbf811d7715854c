#pragma once
// The runner scene for the character and run-state tests: the real scene assembly
// (RunnerScene: state stack, track manager, rig, camera, run screen), the real character
// "Alley Tom" with its animation controller, and a small track made in code so that tests
// know where everything is: straight segments along +z, obstacle templates of known size,
// fishbone and premium templates, a theme "Day" and a three-zone tutorial theme.
//
// Sections: scratch folder; templates; the fixture (building, running, input); helpers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterCollider.h"
#include "character/CharacterDatabase.h"
#include "character/CharacterInputController.h"
#include "character/ConsumableDatabase.h"
#include "content/runner/AlleyTom.h"
#include "content/runner/RunnerScene.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"
#include "track/AllLaneObstacle.h"
#include "track/Coin.h"
#include "track/SimpleBarricade.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

namespace runner_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kScreenWidth = 1000;
constexpr int kScreenHeight = 1600;
constexpr float kSegmentLength = 20.0f;

// ---- scratch folder ----

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "alley-runner-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_Path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
  }
  const std::string& path() const { return m_Path; }

 private:
  std::string m_Path;
};

// ---- templates ----

// A straight segment of kSegmentLength along +z with evenly spaced points.
inline void MakeStraightSegment(const std::string& name, std::vector<float> slots = {},
                                std::vector<std::string> obstacles = {}) {
  GameObject* root = GameObject::CreateTemplate(name);
  auto* seg = root->AddComponent<TrackSegment>();
  GameObject* path = GameObject::Create("Path", root->transform());
  for (int i = 0; i < 5; ++i) {
    GameObject* p = GameObject::Create("Point" + std::to_string(i), path->transform());
    p->transform()->setLocalPosition({0, 0, kSegmentLength * static_cast<float>(i) / 4.0f});
  }
  seg->pathParent = path->transform();
  seg->obstaclePositions = std::move(slots);
  for (auto& o : obstacles) seg->possibleObstacles.emplace_back(o);
  engine::Addressables::RegisterTemplate(name, root);
}

// An obstacle template on layer 9 with one box (center, size in local units).
template <class Kind>
void MakeObstacle(const std::string& name, Vector3 center, Vector3 size) {
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(CharacterCollider::k_ObstacleLayerIndex);
  root->AddComponent<Kind>();
  root->AddComponent<engine::BoxCollider>(center, size)->setIsTrigger(true);
  engine::Addressables::RegisterTemplate(name, root);
}

inline GameObject* MakeCollectible(const std::string& name, bool premium) {
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(CharacterCollider::k_CoinsLayerIndex);
  root->AddComponent<Coin>()->isPremium = premium;
  auto* sphere = root->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setCenter({0, 0.5f, 0});
  sphere->setRadius(0.25f);
  engine::Addressables::RegisterTemplate(name, root);
  return root;
}

// An obstacle that records its hits.
class RecordingObstacle final : public Obstacle {
  ENGINE_COMPONENT(RecordingObstacle)
 public:
  int impacts = 0;
  engine::Task Spawn(engine::Handle<TrackSegment>, float) override { co_return; }
  void Impacted() override { ++impacts; }
  std::string_view className() const override { return "RecordingObstacle"; }
};

// ---- the fixture ----

class RunnerFixture : public ::testing::Test {
 protected:
  RunnerFixture() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::ClearLines();
    engine::Application::SetPersistentDataPath(m_Data.path());
    engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    ThemeDatabase::Reset();
    CharacterDatabase::Reset();
    ConsumableDatabase::Reset();
    PlayerData::DestroyInstance();
    Coin::coinPool.reset();
  }
  ~RunnerFixture() override {
    Coin::coinPool.reset();
    PlayerData::DestroyInstance();
    ThemeDatabase::Reset();
    CharacterDatabase::Reset();
    ConsumableDatabase::Reset();
  }

  // Registers the content: "Day" is plain straight road; the tutorial teaches lane changes
  // on single barriers, jumps over low bars and slides under high bars, one obstacle in the
  // middle of every segment.
  void SetUp() override {
    AlleyTom::Register();
    GameObject* fishbone = MakeCollectible("Fishbone", false);
    MakeCollectible("Premium", true);
    MakeStraightSegment("Road");
    MakeStraightSegment("Road2");
    MakeObstacle<SimpleBarricade>("Barrier", {0, 0.5f, 0}, {0.8f, 1.0f, 0.3f});
    MakeObstacle<AllLaneObstacle>("LowBar", {0, 0.3f, 0}, {3.2f, 0.6f, 0.3f});
    MakeObstacle<AllLaneObstacle>("HighBar", {0, 1.25f, 0}, {3.2f, 0.9f, 0.3f});
    MakeStraightSegment("TutLane", {0.5f}, {"Barrier"});
    MakeStraightSegment("TutJump", {0.5f}, {"LowBar"});
    MakeStraightSegment("TutSlide", {0.5f}, {"HighBar"});

    auto day = std::make_unique<ThemeData>("Day");
    day->themeName = "Day";
    day->collectiblePrefab = fishbone;
    day->zones.push_back({100000, {engine::AssetReference("Road"), engine::AssetReference("Road2")}});
    engine::Addressables::Register<ThemeData>("Day", std::move(day), {"themeData"});

    auto tut = std::make_unique<ThemeData>(RunnerScene::kTutorialThemeKey);
    tut->themeName = "Tutorial";
    tut->collectiblePrefab = fishbone;
    tut->zones.push_back({100000, {engine::AssetReference("TutLane")}});
    tut->zones.push_back({100000, {engine::AssetReference("TutJump")}});
    tut->zones.push_back({100000, {engine::AssetReference("TutSlide")}});
    engine::Addressables::Register<ThemeData>(RunnerScene::kTutorialThemeKey, std::move(tut));
  }

  // Writes a save (with the tutorial done or not and `premium`), then loads the runner
  // scene: the run state is entered at once and the run begins.
  void Build(bool tutorialDone = true, int32_t premium = 0) {
    PlayerData::Create();
    PlayerData::instance()->tutorialDone = tutorialDone;
    PlayerData::instance()->premium = premium;
    PlayerData::instance()->Save();
    engine::SceneManager::SetBuildList({{RunnerScene::kSceneName, [this] {
                                           parts = RunnerScene::Build();
                                           if (beforeEnable) beforeEnable();
                                         }}});
    engine::SceneManager::LoadScene(RunnerScene::kSceneName);
    manager = GameManager::instance();
    ASSERT_NE(manager, nullptr);
    game = dynamic_cast<GameState*>(manager->FindState("Game"));
    track = TrackManager::instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(track, nullptr);
    controller = track->characterController.get();
    body = controller->characterCollider.get();
  }

  // Frames until the track has set up and the countdown is over.
  void RunUntilMoving(int maxFrames = 400) {
    for (int i = 0; i < maxFrames && !track->isMoving(); ++i) Frame();
    ASSERT_TRUE(track->isMoving());
  }

  void Frame(float dt = kFrame) {
    if (everyFrame) everyFrame();
    e.Frame(dt);
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Frames until `done` holds (true) or `maxFrames` ran (false).
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // ---- input, through the engine's touch and key feed ----

  static Vector2 ScreenCentre() { return {kScreenWidth * 0.5f, kScreenHeight * 0.5f}; }
  // A one-finger swipe by `delta` pixels over three frames: down, moved, up.
  void Swipe(Vector2 delta) {
    engine::Input::FeedTouchDown(0, ScreenCentre());
    Frame();
    engine::Input::FeedTouchMove(0, ScreenCentre() + delta);
    Frame();
    engine::Input::FeedTouchUp(0, ScreenCentre() + delta);
    Frame();
  }
  void SwipeLeft() { Swipe({-150, 0}); }
  void SwipeRight() { Swipe({150, 0}); }
  void SwipeUp() { Swipe({0, 150}); }
  void SwipeDown() { Swipe({0, -150}); }
  // A key pressed for one frame and released the next.
  void Press(engine::KeyCode key) {
    engine::Input::FeedKey(key, true);
    Frame();
    engine::Input::FeedKey(key, false);
    Frame();
  }

  // ---- placing things on the road ----

  // The rig's world position and the z of a point `ahead` units in front of the body.
  float BodyZ() const { return body->transform()->position().z; }
  static float LaneX(int lane) { return RunnerScene::kLaneOffset * static_cast<float>(lane - 1); }
  // A root object on `layer` with a trigger box, `ahead` units in front of the body.
  GameObject* PlaceBox(const std::string& name, int layer, int lane, float ahead, Vector3 center,
                       Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->setLayer(layer);
    go->transform()->setPosition({LaneX(lane), 0, BodyZ() + ahead});
    go->AddComponent<engine::BoxCollider>(center, size)->setIsTrigger(true);
    return go;
  }
  // A recording obstacle in `lane`, a standing-height box 0.3 deep.
  RecordingObstacle* PlaceObstacle(int lane, float ahead) {
    GameObject* go = PlaceBox("Block", CharacterCollider::k_ObstacleLayerIndex, lane, ahead,
                              {0, 0.5f, 0}, {0.8f, 1.0f, 0.3f});
    return go->AddComponent<RecordingObstacle>();
  }
  // A copy of a collectible template (from the pool for fishbones), `ahead` in `lane`.
  GameObject* PlaceCollectible(bool premium, int lane, float ahead) {
    GameObject* go = premium ? engine::Instantiate(static_cast<GameObject*>(engine::Addressables::Peek("Premium")))
                             : Coin::coinPool->Get();
    go->transform()->setPosition({LaneX(lane), 0, BodyZ() + ahead});
    return go;
  }

  engine::Engine e;
  ScratchFolder m_Data;
  RunnerScene::Parts parts;            // the scene's behaviours, filled while it is built
  std::function<void()> beforeEnable;  // runs inside the scene build, before any OnEnable
  std::function<void()> everyFrame;    // runs before every frame (a bot, a probe)
  GameManager* manager = nullptr;
  GameState* game = nullptr;
  TrackManager* track = nullptr;
  CharacterInputController* controller = nullptr;
  CharacterCollider* body = nullptr;
};

// ---- helpers ----

inline bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
inline bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }

}  // namespace runner_test
