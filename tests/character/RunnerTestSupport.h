#pragma once
// The runner scene for the character and run-state tests: the real scene assembly
// (RunnerScene: state stack, track manager, rig, camera, run screen), the real character
// "Alley Tom" with its animation controller, and a small track made in code so that tests
// know where everything is: straight segments along +z, obstacle templates of known size,
// fishbone and premium templates, a theme "Day" and a three-zone tutorial theme.
//
// Sections: scratch folder; templates; the fixture (building, running, input); helpers.

#include <gtest/gtest.h>

#include <cmath>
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
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "flow/RegistryLoader.h"
#include "progress/PlayerData.h"
#include "track/AllLaneObstacle.h"
#include "track/Coin.h"
#include "track/SimpleBarricade.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "support/ScratchFolder.h"

namespace runner_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kScreenWidth = 1000;
constexpr int kScreenHeight = 1600;
constexpr float kSegmentLength = 20.0f;

// ---- scratch folder ----

using testing_support::ScratchFolder;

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
  // scene: the run state is entered at once and the run begins, on the track of `seed`
  // (so every test run is the same; beforeEnable may change it).
  void Build(bool tutorialDone = true, int32_t premium = 0) {
    RegistryLoader::CreatePlayerData();
    PlayerData::instance()->tutorialDone = tutorialDone;
    PlayerData::instance()->premium = premium;
    PlayerData::instance()->Save();
    engine::SceneManager::SetBuildList({{RunnerScene::kSceneName, [this] {
                                           parts = RunnerScene::Build();
                                           parts.track->setTrackSeed(seed);
                                           if (beforeEnable) beforeEnable();
                                         }}});
    engine::SceneManager::LoadScene(RunnerScene::kSceneName);
    manager = GameManager::instance();
    ASSERT_NE(manager, nullptr);
    game = dynamic_cast<GameState*>(manager->FindState("Game"));
    track = TrackManager::instance();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(track, nullptr);
    controller = CharacterInputController::Of(track);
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
  // Hangs `go` under the current segment's object root keeping its world placement, as the
  // track's own obstacles are, so the origin shift carries it along.
  void OnTheRoad(GameObject* go) {
    if (TrackSegment* seg = track->currentSegment())
      if (seg->objectRoot) go->transform()->SetParent(seg->objectRoot.get(), true);
  }
  // An object on `layer` with a trigger box on the road, `ahead` units in front of the body.
  GameObject* PlaceBox(const std::string& name, int layer, int lane, float ahead, Vector3 center,
                       Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->setLayer(layer);
    go->transform()->setPosition({LaneX(lane), 0, BodyZ() + ahead});
    go->AddComponent<engine::BoxCollider>(center, size)->setIsTrigger(true);
    OnTheRoad(go);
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
  ScratchFolder m_Data{"alley-runner"};
  int32_t seed = 7;                    // the track seed of the run Build starts
  RunnerScene::Parts parts;            // the scene's behaviours, filled while it is built
  std::function<void()> beforeEnable;  // runs inside the scene build, before any OnEnable
  std::function<void()> everyFrame;    // runs before every frame (a bot, a probe)
  GameManager* manager = nullptr;
  GameState* game = nullptr;
  TrackManager* track = nullptr;
  CharacterInputController* controller = nullptr;
  CharacterCollider* body = nullptr;
};

// ---- a player ----

// A small player that reads the road the way a person would (what stands ahead, in which
// lanes, how high) and answers through the touch screen: it dodges to a free lane, jumps
// what it cannot dodge and is low, slides under what is high, and makes the move a
// tutorial prompt asks for. Call Step() before every frame. `skipLowBars` leaves that many
// low bars (from the first it meets) to run into.
class RunnerBot {
 public:
  enum class Move { Left, Right, Up, Down };

  // All three never null; they must outlive the bot.
  RunnerBot(TrackManager* track, CharacterInputController* controller, GameState* game)
      : m_Track(track), m_Controller(controller), m_Game(game) {}

  int skipLowBars = 0;

  // The obstacles nearest ahead (within half a unit of each other along the road), in the
  // rig's frame: how far their front is from the body's front and what they block.
  struct Ahead {
    bool any = false;
    float gap = 0;  // world units from the body's front to the obstacles' front
    bool blocked[3] = {false, false, false};
    bool low = true, high = true;  // every blocking part can be jumped / slid under
    engine::ObjectId id;  // the first obstacle's (never a reused address)
  };
  Ahead Look() const {
    Ahead a;
    const engine::Transform* rig = m_Controller->transform();
    const float laneOffset = m_Track->laneOffset;
    m_Boxes.clear();
    for (const auto& seg : m_Track->segments())
      if (seg && seg->objectRoot) seg->objectRoot->gameObject()->GetComponentsInChildren<engine::BoxCollider>(m_Boxes);
    float best = 1e9f;
    for (engine::BoxCollider* box : m_Boxes) {
      if (!box->isActiveAndEnabled() || box->gameObject()->layer() != CharacterCollider::k_ObstacleLayerIndex)
        continue;
      const engine::Bounds b = box->bounds();
      const Vector3 local = rig->InverseTransformPoint(b.center);
      const float front = local.z - b.extents.z - 0.2f;
      if (local.z + b.extents.z < -0.25f) continue;  // passed
      if (front < best - 0.5f) {
        best = front;
        a = Ahead{};
        a.any = true;
        a.gap = front;
        a.id = box->id();
      } else if (front > best + 0.5f) {
        continue;
      }
      if (b.min().y > 1.3f || b.max().y < 0.1f) continue;  // clears the standing box
      for (int lane = 0; lane < 3; ++lane)
        if (std::fabs(laneOffset * static_cast<float>(lane - 1) - local.x) < b.extents.x + 0.25f)
          a.blocked[lane] = true;
      a.low = a.low && b.max().y < 0.8f;
      a.high = a.high && b.min().y > 0.7f;
    }
    return a;
  }

  void Step() {
    if (m_Step > 0) {
      const Vector2 d = Delta(m_Move);
      if (m_Step == 2) engine::Input::FeedTouchMove(0, Centre() + d);
      if (m_Step == 1) engine::Input::FeedTouchUp(0, Centre() + d);
      --m_Step;
      return;
    }
    if (engine::AudioListener::pause()) {
      if (Shown(m_Game->sideSlideTuto) && !m_Prompted[0]) Swipe(Move::Left, 0);
      if (Shown(m_Game->upSlideTuto) && !m_Prompted[1]) Swipe(Move::Up, 1);
      if (Shown(m_Game->downSlideTuto) && !m_Prompted[2]) Swipe(Move::Down, 2);
      return;
    }
    if (!m_Controller->isRunning() || !m_Track->isMoving()) return;
    const Ahead a = Look();
    if (!a.any) return;
    const float speed = m_Track->speed();
    const int lane = m_Controller->currentLane();
    if (!a.blocked[lane]) return;
    // Dodge early when a lane is free (two lanes over through a blocked one only while
    // there is time for both moves); otherwise jump or slide at the last moment.
    if (a.gap < speed * 0.7f) {
      for (int dir : {-1, 1}) {
        const int next = lane + dir;
        if (next >= 0 && next <= 2 && !a.blocked[next]) {
          Swipe(dir < 0 ? Move::Left : Move::Right, -1);
          return;
        }
      }
      for (int dir : {-1, 1}) {
        const int far = lane + 2 * dir;
        if (far >= 0 && far <= 2 && !a.blocked[far] && a.gap > speed * 0.35f) {
          Swipe(dir < 0 ? Move::Left : Move::Right, -1);
          return;
        }
      }
    }
    if (m_Controller->isJumping() || m_Controller->isSliding()) return;
    if (a.gap > speed * 0.12f + 0.3f) return;
    if (a.low) {
      if (a.id == m_Skipping) return;
      if (static_cast<int>(m_Skipped) < skipLowBars) {
        ++m_Skipped;
        m_Skipping = a.id;
        return;
      }
      Swipe(Move::Up, -1);
    } else if (a.high) {
      Swipe(Move::Down, -1);
    }
  }

 private:
  static Vector2 Centre() { return {kScreenWidth * 0.5f, kScreenHeight * 0.5f}; }
  static Vector2 Delta(Move m) {
    switch (m) {
      case Move::Left: return {-150, 0};
      case Move::Right: return {150, 0};
      case Move::Up: return {0, 150};
      default: return {0, -150};
    }
  }
  void Swipe(Move m, int prompt) {
    if (prompt >= 0) m_Prompted[prompt] = true;
    if (prompt == 0) {
      // The lane lesson: move to a lane the coming barrier leaves free.
      const Ahead a = Look();
      const int lane = m_Controller->currentLane();
      m = (lane > 0 && !a.blocked[lane - 1]) ? Move::Left : Move::Right;
    }
    m_Move = m;
    m_Step = 2;
    engine::Input::FeedTouchDown(0, Centre());
  }
  static bool Shown(const engine::Handle<GameObject>& g) { return g && g->activeInHierarchy(); }

  TrackManager* m_Track;
  CharacterInputController* m_Controller;
  GameState* m_Game;
  Move m_Move = Move::Left;
  int m_Step = 0;
  bool m_Prompted[3] = {false, false, false};
  size_t m_Skipped = 0;
  engine::ObjectId m_Skipping;
  mutable std::vector<engine::BoxCollider*> m_Boxes;
};

// ---- helpers ----

inline bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
inline bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }

}  // namespace runner_test
