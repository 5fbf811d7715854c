#include "support/TrackFixture.h"

#include <cmath>

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "flow/RegistryLoader.h"
#include "flow/RunSetup.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "progress/PlayerData.h"
#include "track/Coin.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

namespace track_test {

// ---- templates ----

std::vector<Vector3> StraightPath(float length, int count) {
  // The spacing divides by count - 1, so count must be at least 2. A length of 10 with 5 points
  // gives z 0, 2.5, 5, 7.5 and 10.
  std::vector<Vector3> pts;
  for (int i = 0; i < count; ++i) pts.emplace_back(0.0f, 0.0f, length * static_cast<float>(i) / static_cast<float>(count - 1));
  return pts;
}

TrackSegment* MakeSegmentTemplate(const std::string& name, const std::vector<Vector3>& points,
                                  std::vector<float> slots, const std::vector<std::string>& obstacles,
                                  const std::vector<float>& yaws) {
  GameObject* root = GameObject::CreateTemplate(name);
  auto* seg = root->AddComponent<TrackSegment>();
  GameObject* path = GameObject::Create("Path", root->transform());
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* p = GameObject::Create("Point" + std::to_string(i), path->transform());
    p->transform()->setLocalPosition(points[i]);
    // The list of yaws may be shorter than the points; those beyond its end turn along the path
    // instead. A single point without a yaw keeps its default rotation.
    if (i < yaws.size()) {
      p->transform()->setLocalRotation(engine::math::Euler(0.0f, yaws[i], 0.0f));
    } else if (points.size() > 1) {
      // The last point has no next one and reuses the direction that led to it. Neighbouring
      // points must differ, since a zero direction cannot be normalized.
      Vector3 dir = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
      p->transform()->setLocalRotation(engine::math::LookRotation(glm::normalize(dir)));
    }
  }
  seg->pathParent = path->transform();
  seg->obstaclePositions = std::move(slots);
  for (const auto& o : obstacles) seg->possibleObstacles.emplace_back(o);
  engine::Addressables::RegisterTemplate(name, root);
  return seg;
}

// The template has no collider, so tests find these coins by component, layer or parent rather
// than by a physics query.
GameObject* MakeFishboneTemplate() {
  GameObject* root = GameObject::CreateTemplate("Fishbone");
  root->setLayer(8);
  root->AddComponent<Coin>();
  engine::Addressables::RegisterTemplate("Fishbone", root);
  return root;
}

void AddTwinZone(ThemeData* theme, int zoneLength, const std::string& first, const std::string& second,
                 const std::vector<Vector3>& points, const std::vector<float>& slots,
                 const std::vector<std::string>& obstacles) {
  MakeSegmentTemplate(first, points, slots, obstacles);
  MakeSegmentTemplate(second, points, slots, obstacles);
  theme->zones.push_back({zoneLength, {engine::AssetReference(first), engine::AssetReference(second)}});
}

// One name serves as object name, character name and catalog key, so a lookup by any of them
// agrees.
GameObject* MakeCharacterTemplate(const std::string& name) {
  GameObject* root = GameObject::CreateTemplate(name);
  auto* c = root->AddComponent<Character>();
  c->characterName = name;
  engine::Addressables::RegisterTemplate(name, root, {"characters"});
  return root;
}

// ---- the fixture ----

RunFixture::RunFixture() {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::ClearLines();
  engine::Application::SetPersistentDataPath(m_Data.path());
}

RunFixture::~RunFixture() = default;

void RunFixture::SetUp() {
  fishbone = MakeFishboneTemplate();
  MakeCharacterTemplate("Alley Tom");
  m_Day = std::make_unique<ThemeData>("DayTheme");
  // The raw pointers stay usable after Build moves the owners away, because the move passes on
  // ownership and leaves the theme object where it is.
  day = m_Day.get();
  day->themeName = "Day";
  day->collectiblePrefab = fishbone;
  m_Tutorial = std::make_unique<ThemeData>("TutorialTheme");
  tutorial = m_Tutorial.get();
  tutorial->themeName = "Tutorial";
  tutorial->collectiblePrefab = fishbone;
}

void RunFixture::Build() {
  if (day->zones.empty()) AddTwinZone(day, 1000, "StraightA", "StraightB", StraightPath(10.0f));
  if (tutorial->zones.empty()) tutorial->zones = day->zones;
  engine::Addressables::Register<ThemeData>("Day", std::move(m_Day), {"themeData"});
  engine::Addressables::Register<ThemeData>("Tutorial", std::move(m_Tutorial));

  rig = GameObject::Create("CharacterRig");
  controller = rig->AddComponent<CharacterInputController>();
  GameObject* bodyObj = GameObject::Create("Body", rig->transform());
  body = bodyObj->AddComponent<CharacterCollider>();
  body->controller = controller;
  controller->characterCollider = body;

  GameObject* trackObj = GameObject::Create("TrackManager");
  track = trackObj->AddComponent<TrackManager>();
  spawner = trackObj->AddComponent<TrackSpawner>();
  track->characterController = controller;
  track->tutorialThemeData = tutorial;
  trackObj->SetActive(false);

  host = GameObject::Create("RunHost")->AddComponent<Host>();

  cameraObject = GameObject::Create("Main Camera");
  cameraObject->setTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->transform()->setPosition(kCameraStart);

  RegistryLoader::CreatePlayerData();
  for (int i = 0; i < 5 && !ThemeDatabase::loaded(); ++i) e.Frame(kFrame);
  ASSERT_TRUE(ThemeDatabase::loaded());
}

void RunFixture::StartRun(bool isTutorial, int32_t seed) {
  // Mode and seed are set before the set-up task starts, so the first segments are already chosen
  // with them.
  track->setIsTutorial(isTutorial);
  track->setTrackSeed(seed);
  bool done = false;
  host->StartCoroutine(Finished(RunSetup::Begin(track), &done));
  for (int i = 0; i < 10 && !done; ++i) e.Frame(kFrame);
  ASSERT_TRUE(done);
  ASSERT_TRUE(track->isLoaded());
}

// Takes the task by value, so the coroutine keeps it alive across its waits, and raises the flag
// only after the task has ended.
engine::Task RunFixture::Finished(engine::Task task, bool* done) {
  co_await task;
  *done = true;
}

// The limit of 200 frames is a little under 7 seconds of game time.
void RunFixture::RunUntilMoving() {
  for (int i = 0; i < 200 && !track->isMoving(); ++i) e.Frame(kFrame);
  ASSERT_TRUE(track->isMoving());
}

void RunFixture::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) e.Frame(dt);
}

std::vector<std::string> RunFixture::SegmentNames() const {
  std::vector<std::string> names;
  // Empty handles are skipped, so the list can be shorter than the track's own.
  for (const auto& s : track->segments())
    if (s) names.push_back(s->gameObject()->name());
  return names;
}

// ---- small helpers ----

Vector3 SampleAt(const TrackSegment* seg, float t) {
  // GetPointAt writes both position and rotation, so the unwanted half still needs a variable.
  Vector3 p(0.0f);
  Quaternion q = engine::math::Identity();
  seg->GetPointAt(t, p, q);
  return p;
}

Quaternion RotationAt(const TrackSegment* seg, float t) {
  Vector3 p(0.0f);
  Quaternion q = engine::math::Identity();
  seg->GetPointAt(t, p, q);
  return q;
}

bool SameRotation(const Quaternion& a, const Quaternion& b, float eps) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and its
  // absolute value treats q and -q alike. The default eps of 0.0001 accepts a difference of about
  // 1.6 degrees.
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < eps;
}

// Compares the straight-line distance, not each axis, and a distance of exactly eps is not near.
bool Near(const Vector3& a, const Vector3& b, float eps) { return glm::length(a - b) < eps; }

}  // namespace track_test
