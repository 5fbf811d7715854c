#pragma once
// A small runner for the track tests, built from code: segment and obstacle templates in the
// catalog, a theme "Day" registered under the label "themeData", the character "Alley Tom",
// the rig (controller object, body with its collision behaviour), a track manager that
// starts inactive, a fresh save in a scratch folder, and a host for the run's Begin task.
//
// Sections: scratch folder; templates (segments, obstacles, fishbone, character); the
// fixture; small helpers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterDatabase.h"
#include "character/CharacterInputController.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "flow/RegistryLoader.h"
#include "flow/RunSetup.h"
#include "progress/PlayerData.h"
#include "track/Coin.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "support/ScratchFolder.h"

namespace track_test {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kFrame = 1.0f / 30.0f;

// ---- scratch folder ----

using testing_support::ScratchFolder;

// ---- templates ----

// A behaviour that only hosts tasks.
class Host final : public engine::Behaviour {
  ENGINE_COMPONENT(Host)
};

// `count` evenly spaced points along +z, `length` units in all.
inline std::vector<Vector3> StraightPath(float length, int count = 5) {
  std::vector<Vector3> pts;
  for (int i = 0; i < count; ++i) pts.emplace_back(0.0f, 0.0f, length * static_cast<float>(i) / static_cast<float>(count - 1));
  return pts;
}

// A segment template registered under `name`. Each point turns by its entry of `yaws`
// (degrees about up); without them each point faces the next one (the last one faces away
// from its predecessor).
inline TrackSegment* MakeSegmentTemplate(const std::string& name, const std::vector<Vector3>& points,
                                         std::vector<float> slots = {},
                                         const std::vector<std::string>& obstacles = {},
                                         const std::vector<float>& yaws = {}) {
  GameObject* root = GameObject::CreateTemplate(name);
  auto* seg = root->AddComponent<TrackSegment>();
  GameObject* path = GameObject::Create("Path", root->transform());
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* p = GameObject::Create("Point" + std::to_string(i), path->transform());
    p->transform()->setLocalPosition(points[i]);
    if (i < yaws.size()) {
      p->transform()->setLocalRotation(engine::math::Euler(0.0f, yaws[i], 0.0f));
    } else if (points.size() > 1) {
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

// An obstacle template of kind T registered under `name` (its own object name).
template <class T>
T* MakeObstacleTemplate(const std::string& name) {
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(9);
  auto* o = root->AddComponent<T>();
  engine::Addressables::RegisterTemplate(name, root);
  return o;
}

inline GameObject* MakeFishboneTemplate() {
  GameObject* root = GameObject::CreateTemplate("Fishbone");
  root->setLayer(8);
  root->AddComponent<Coin>();
  engine::Addressables::RegisterTemplate("Fishbone", root);
  return root;
}

inline GameObject* MakeCharacterTemplate(const std::string& name) {
  GameObject* root = GameObject::CreateTemplate(name);
  auto* c = root->AddComponent<Character>();
  c->characterName = name;
  engine::Addressables::RegisterTemplate(name, root, {"characters"});
  return root;
}

// ---- the fixture ----

class RunFixture : public ::testing::Test {
 protected:
  RunFixture() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::ClearLines();
    engine::Application::SetPersistentDataPath(m_Data.path());
    ThemeDatabase::Reset();
    CharacterDatabase::Reset();
    PlayerData::DestroyInstance();
    Coin::coinPool.reset();
  }

  ~RunFixture() override {
    Coin::coinPool.reset();
    PlayerData::DestroyInstance();
    ThemeDatabase::Reset();
    CharacterDatabase::Reset();
  }

  // The default track: one zone of two straight 10-unit templates. Tests that want another
  // theme fill `day` (or `tutorial`) before calling Build.
  void SetUp() override {
    fishbone = MakeFishboneTemplate();
    MakeCharacterTemplate("Alley Tom");
    m_Day = std::make_unique<ThemeData>("DayTheme");
    day = m_Day.get();
    day->themeName = "Day";
    day->collectiblePrefab = fishbone;
    m_Tutorial = std::make_unique<ThemeData>("TutorialTheme");
    tutorial = m_Tutorial.get();
    tutorial->themeName = "Tutorial";
    tutorial->collectiblePrefab = fishbone;
  }

  // Registers the themes (the default zone where none was given), builds the rig and the
  // track manager, and creates the player data (which loads the registries).
  void Build() {
    if (day->zones.empty()) {
      MakeSegmentTemplate("StraightA", StraightPath(10.0f));
      MakeSegmentTemplate("StraightB", StraightPath(10.0f));
      day->zones.push_back({1000, {engine::AssetReference("StraightA"), engine::AssetReference("StraightB")}});
    }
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

  // Starts Begin as a task of the host and runs frames until it has finished (isLoaded
  // stays set from an earlier run, so it cannot tell).
  void StartRun(bool isTutorial = false, int32_t seed = 7) {
    track->setIsTutorial(isTutorial);
    track->setTrackSeed(seed);
    bool done = false;
    host->StartCoroutine(Finished(RunSetup::Begin(track), &done));
    for (int i = 0; i < 10 && !done; ++i) e.Frame(kFrame);
    ASSERT_TRUE(done);
    ASSERT_TRUE(track->isLoaded());
  }
  static engine::Task Finished(engine::Task task, bool* done) {
    co_await task;
    *done = true;
  }

  // Runs frames until the countdown is over and the track moves.
  void RunUntilMoving() {
    for (int i = 0; i < 200 && !track->isMoving(); ++i) e.Frame(kFrame);
    ASSERT_TRUE(track->isMoving());
  }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) e.Frame(dt);
  }

  // The segments' template names, current first ("StraightA", ...).
  std::vector<std::string> SegmentNames() const {
    std::vector<std::string> names;
    for (const auto& s : track->segments())
      if (s) names.push_back(s->gameObject()->name());
    return names;
  }

  engine::Engine e;
  ScratchFolder m_Data{"alley-track"};
  GameObject* fishbone = nullptr;
  std::unique_ptr<ThemeData> m_Day, m_Tutorial;  // until Build hands them to the catalog
  ThemeData* day = nullptr;
  ThemeData* tutorial = nullptr;
  GameObject* rig = nullptr;
  CharacterInputController* controller = nullptr;
  CharacterCollider* body = nullptr;
  TrackManager* track = nullptr;
  Host* host = nullptr;
  GameObject* cameraObject = nullptr;
  static inline const Vector3 kCameraStart{0.0f, 2.5f, -3.0f};
};

// ---- small helpers ----

inline Vector3 SampleAt(const TrackSegment* seg, float t) {
  Vector3 p(0.0f);
  Quaternion q = engine::math::Identity();
  seg->GetPointAt(t, p, q);
  return p;
}

inline Quaternion RotationAt(const TrackSegment* seg, float t) {
  Vector3 p(0.0f);
  Quaternion q = engine::math::Identity();
  seg->GetPointAt(t, p, q);
  return q;
}

// True when two rotations turn the same way (q and -q are one rotation).
inline bool SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < eps;
}

inline bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) { return glm::length(a - b) < eps; }

}  // namespace track_test
