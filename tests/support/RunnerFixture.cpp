#include "support/RunnerFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "content/runner/AlleyTom.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "flow/RegistryLoader.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"
#include "support/FakeState.h"
#include "support/RecordingObstacle.h"
#include "track/AllLaneObstacle.h"
#include "track/Coin.h"
#include "track/SimpleBarricade.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

namespace runner_test {

namespace {

// A straight segment of kSegmentLength along +z with evenly spaced points.
void MakeStraightSegment(const std::string& name, std::vector<float> slots = {},
                         std::vector<std::string> obstacles = {}) {
  GameObject* root = GameObject::CreateTemplate(name);
  auto* seg = root->AddComponent<TrackSegment>();
  GameObject* path = GameObject::Create("Path", root->transform());
  // Dividing by 4 makes the fifth point land exactly on the segment's end: z is 0, 5, 10, 15 and
  // 20 for a length of 20.
  for (int i = 0; i < 5; ++i) {
    GameObject* p = GameObject::Create("Point" + std::to_string(i), path->transform());
    p->transform()->setLocalPosition({0, 0, kSegmentLength * static_cast<float>(i) / 4.0f});
  }
  seg->pathParent = path->transform();
  seg->obstaclePositions = std::move(slots);
  // The strings become asset references, so each must be a name that MakeObstacle registers.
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

// Makes a coin whose trigger sphere reaches from y 0.25 to 0.75 above its root. The returned
// template lets a theme point at it directly, while the catalog finds it by name.
GameObject* MakeCollectible(const std::string& name, bool premium) {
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

// The state hangs under the manager and also joins its list. Build calls this inside the scene
// build, so both fakes are listed before beforeEnable runs.
FakeState* AddFakeState(GameManager* manager, const std::string& name) {
  auto* state = GameObject::Create(name, manager->transform())->AddComponent<FakeState>();
  state->stateName = name;
  manager->states.emplace_back(state);
  return state;
}

}  // namespace

RunnerFixture::RunnerFixture() {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::ClearLines();
  engine::Application::SetPersistentDataPath(m_Data.path());
  engine::Screen::SetSize(kScreenWidth, kScreenHeight);
}

void RunnerFixture::SetUp() {
  AlleyTom::Register();
  GameObject* fishbone = MakeCollectible("Fishbone", false);
  MakeCollectible("Premium", true);
  MakeStraightSegment("Road");
  MakeStraightSegment("Road2");
  // Heights decide the answer each obstacle needs: the barrier fills y 0 to 1.0 but only 0.8
  // across, the low bar fills y 0 to 0.6, and the high bar leaves the space below y 0.8 open. Both
  // bars reach from x -1.6 to 1.6.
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
  // Ownership moves to the catalog here, so the theme is filled in first. Only this theme carries
  // the label; the tutorial theme is registered by its key alone.
  engine::Addressables::Register<ThemeData>("Day", std::move(day), {"themeData"});

  auto tut = std::make_unique<ThemeData>(RunnerScene::kTutorialThemeKey);
  tut->themeName = "Tutorial";
  tut->collectiblePrefab = fishbone;
  tut->zones.push_back({100000, {engine::AssetReference("TutLane")}});
  tut->zones.push_back({100000, {engine::AssetReference("TutJump")}});
  tut->zones.push_back({100000, {engine::AssetReference("TutSlide")}});
  engine::Addressables::Register<ThemeData>(RunnerScene::kTutorialThemeKey, std::move(tut));
}

void RunnerFixture::Build(bool tutorialDone, int32_t premium) {
  // The player data has to exist before its fields are set, and Save comes before the scene loads
  // so that the run starts from these values.
  RegistryLoader::CreatePlayerData();
  PlayerData::instance()->tutorialDone = tutorialDone;
  PlayerData::instance()->premium = premium;
  PlayerData::instance()->Save();
  // The callback runs during LoadScene and fills parts, loadout and gameOver. The seed is handed
  // over before beforeEnable, so a hook that wants another one must set it on parts.track;
  // changing the seed field there comes too late.
  engine::SceneManager::SetBuildList({{RunnerScene::kSceneName, [this] {
                                         parts = RunnerScene::Build();
                                         parts.track->setTrackSeed(seed);
                                         loadout = AddFakeState(parts.manager, "Loadout");
                                         gameOver = AddFakeState(parts.manager, "GameOver");
                                         if (beforeEnable) beforeEnable();
                                       }}});
  engine::SceneManager::LoadScene(RunnerScene::kSceneName);
  manager = GameManager::instance();
  ASSERT_NE(manager, nullptr);
  // The cast gives null both when no such state is found and when it has another type, and the
  // check below catches either. A failed ASSERT leaves only this method, not the calling test.
  game = dynamic_cast<GameState*>(manager->FindState("Game"));
  track = TrackManager::instance();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(track, nullptr);
  controller = CharacterInputController::Of(track);
  ASSERT_NE(controller, nullptr);
  body = controller->characterCollider.get();
}

// Runs no frame if the track already moves. The default limit of 400 frames is about 13 seconds of
// game time.
void RunnerFixture::RunUntilMoving(int maxFrames) {
  for (int i = 0; i < maxFrames && !track->isMoving(); ++i) Frame();
  ASSERT_TRUE(track->isMoving());
}

void RunnerFixture::Frame(float dt) {
  // The hook goes first, so touches fed by a bot are waiting when the engine steps this same
  // frame.
  if (everyFrame) everyFrame();
  e.Frame(dt);
}

void RunnerFixture::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) Frame(dt);
}

bool RunnerFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  // Looks once more after the last frame, so a condition met by that frame still counts. With
  // maxFrames at 0 this is the only look.
  return done();
}

// Every feed gets its own frame, so the engine meets the touch as down, moved and up in turn. The
// release repeats the end point and adds no movement: a right swipe goes from x 500 to 650 and
// lifts there. everyFrame runs in these frames too.
void RunnerFixture::Swipe(Vector2 delta) {
  engine::Input::FeedTouchDown(0, ScreenCentre());
  Frame();
  engine::Input::FeedTouchMove(0, ScreenCentre() + delta);
  Frame();
  engine::Input::FeedTouchUp(0, ScreenCentre() + delta);
  Frame();
}

// The second frame lets the release be seen, so a following Press of the same key starts from a
// key that is up.
void RunnerFixture::Press(engine::KeyCode key) {
  engine::Input::FeedKey(key, true);
  Frame();
  engine::Input::FeedKey(key, false);
  Frame();
}

float RunnerFixture::BodyZ() const { return body->transform()->position().z; }

// Without a current segment or an object root, the object simply keeps its present parent.
void RunnerFixture::OnTheRoad(GameObject* go) {
  if (TrackSegment* seg = track->currentSegment())
    if (seg->objectRoot) go->transform()->SetParent(seg->objectRoot.get(), true);
}

GameObject* RunnerFixture::PlaceBox(const std::string& name, int layer, int lane, float ahead, Vector3 center,
                                    Vector3 size) {
  GameObject* go = GameObject::Create(name);
  go->setLayer(layer);
  go->transform()->setPosition({LaneX(lane), 0, BodyZ() + ahead});
  go->AddComponent<engine::BoxCollider>(center, size)->setIsTrigger(true);
  OnTheRoad(go);
  return go;
}

RecordingObstacle* RunnerFixture::PlaceObstacle(int lane, float ahead) {
  GameObject* go = PlaceBox("Block", CharacterCollider::k_ObstacleLayerIndex, lane, ahead, {0, 0.5f, 0},
                            {0.8f, 1.0f, 0.3f});
  return go->AddComponent<RecordingObstacle>();
}

// Null counts as not shown, and so does an active object under an inactive parent.
bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool Shown(const GameObject* g) { return g && g->activeInHierarchy(); }

}  // namespace runner_test
