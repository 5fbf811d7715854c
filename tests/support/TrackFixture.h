#pragma once
// A small runner for the track and run set-up tests, built from code: segment and obstacle
// templates in the catalog, a theme "Day" registered under the label "themeData", the
// character "Alley Tom", the rig (controller object, body with its collision behaviour), a
// track manager with its spawner that starts inactive, a fresh save in a scratch folder,
// and a host for the run's set-up task.
//
// Sections: templates (segments, obstacles, fishbone, character); the fixture; small
// helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Addressables.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/tasks/Task.h"
#include "support/ScratchFolder.h"

class CharacterCollider;
class CharacterInputController;
class ThemeData;
class TrackManager;
class TrackSegment;
class TrackSpawner;

namespace track_test {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

constexpr float kFrame = 1.0f / 30.0f;

// ---- templates ----

// A behaviour that only hosts tasks.
class Host final : public engine::Behaviour {
  ENGINE_COMPONENT(Host)
};

// `count` evenly spaced points along +z, `length` units in all.
std::vector<Vector3> StraightPath(float length, int count = 5);

// A segment template registered under `name`. Each point turns by its entry of `yaws`
// (degrees about up); without them each point faces the next one (the last one faces away
// from its predecessor).
TrackSegment* MakeSegmentTemplate(const std::string& name, const std::vector<Vector3>& points,
                                  std::vector<float> slots = {}, const std::vector<std::string>& obstacles = {},
                                  const std::vector<float>& yaws = {});

// An obstacle template of kind T registered under `name` (its own object name), on the
// obstacle layer.
template <class T>
T* MakeObstacleTemplate(const std::string& name) {
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(9);
  auto* o = root->AddComponent<T>();
  engine::Addressables::RegisterTemplate(name, root);
  return o;
}

// Two segment templates `first` and `second` alike (made as MakeSegmentTemplate makes one)
// and, at the end of `theme`'s zones, a zone of `zoneLength` units that draws from both.
void AddTwinZone(ThemeData* theme, int zoneLength, const std::string& first, const std::string& second,
                 const std::vector<Vector3>& points, const std::vector<float>& slots = {},
                 const std::vector<std::string>& obstacles = {});

GameObject* MakeFishboneTemplate();
GameObject* MakeCharacterTemplate(const std::string& name);

// ---- the fixture ----

class RunFixture : public ::testing::Test {
 protected:
  RunFixture();
  ~RunFixture() override;  // where ThemeData is complete

  // The default track: one zone of two straight 10-unit templates. Tests that want another
  // theme fill `day` (or `tutorial`) before calling Build.
  void SetUp() override;

  // Registers the themes (the default zone where none was given), builds the rig and the
  // track manager, and brings the player data up (which loads the registries).
  void Build();

  // Starts the run set-up as a task of the host and runs frames until it has finished
  // (isLoaded stays set from an earlier run, so it cannot tell).
  void StartRun(bool isTutorial = false, int32_t seed = 7);
  static engine::Task Finished(engine::Task task, bool* done);

  // Runs frames until the countdown is over and the track moves.
  void RunUntilMoving();
  void Frames(int n, float dt = kFrame);

  // The segments' template names, current first ("StraightA", ...).
  std::vector<std::string> SegmentNames() const;

  engine::Engine e;
  testing_support::ScratchFolder m_Data{"alley-track"};
  GameObject* fishbone = nullptr;
  std::unique_ptr<ThemeData> m_Day, m_Tutorial;  // until Build hands them to the catalog
  ThemeData* day = nullptr;
  ThemeData* tutorial = nullptr;
  GameObject* rig = nullptr;
  CharacterInputController* controller = nullptr;
  CharacterCollider* body = nullptr;
  TrackManager* track = nullptr;
  TrackSpawner* spawner = nullptr;  // on the track manager's object
  Host* host = nullptr;
  GameObject* cameraObject = nullptr;
  static inline const Vector3 kCameraStart{0.0f, 2.5f, -3.0f};
};

// ---- small helpers ----

Vector3 SampleAt(const TrackSegment* seg, float t);
Quaternion RotationAt(const TrackSegment* seg, float t);
// True when two rotations turn the same way (q and -q are one rotation).
bool SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f);
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f);

}  // namespace track_test
