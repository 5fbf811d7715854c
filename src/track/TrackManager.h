#pragma once
// The runner's track driver (a scene singleton). It sets the track of a run up (seed,
// theme, fishbone pool), counts the start down, and every frame while the track moves
// advances distance and score, places the runner on the current segment's path, removes
// passed segments, keeps the world near the origin, scrolls the clouds, raises the speed
// and recomputes the score multiplier. The track spawner on the same object (TrackSpawner)
// extends the track at its far end: the manager drives it and keeps the list of segments it
// joins. The run set-up of the flow (RunSetup) calls the set-up steps in order, with the
// character's own set-up between them.
//
// The track does not scroll toward the character: the runner (the character rig) travels
// along the segments' paths in world space and the camera, attached under it, follows it.
// Whenever the runner's track point is more than 100 units from the origin the whole track
// is shifted back.
//
// Sections: types and constants; scene fields; callbacks; properties; run lifecycle;
// engine moments; private state.
//
// Every random draw of a run comes from the one global engine::Random, seeded at a fresh
// run start; the order of draws is part of the behaviour (the same seed builds the same
// track): the spawner's per segment (see TrackSpawner), and per cloud the template, then
// five values (height, gap, side, scale, turn).
//
// The object is inactive in the scene until the first run set-up activates it: the
// per-frame step needs a theme.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "track/MultiplierModifierList.h"

namespace engine {
class MeshFilter;
}  // namespace engine

class ThemeData;
class TrackRunner;
class TrackSegment;
class TrackSpawner;

class TrackManager final : public engine::Behaviour {
  ENGINE_COMPONENT(TrackManager)
 public:
  // ---- types and constants ----

  // Takes the current multiplier and returns the new one.
  using MultiplierModifier = MultiplierModifierList::Modifier;

  static constexpr float k_FloatingOriginThreshold = 10000.0f;  // squared distance (100 units)
  static constexpr float k_CountdownToStartLength = 5.0f;
  static constexpr float k_CountdownSpeed = 1.5f;  // countdown decrease per second
  static constexpr float k_StartingSegmentDistance = 2.0f;
  static constexpr int32_t k_StartingCoinPoolSize = 256;
  // A passed segment goes once its origin lies more than 30 units behind the character
  // along z and its end lies more than k_SegmentBehindCameraMargin behind the camera that
  // follows the rig: a segment longer than the camera's reach behind the character is
  // still under the bottom of the screen when its origin crosses the line.
  static constexpr float k_SegmentRemovalDistance = -30.0f;
  static constexpr float k_SegmentBehindCameraMargin = 1.0f;
  static constexpr float k_Acceleration = 0.2f;  // world units per second, per second
  static constexpr float k_CloudRemovalDistance = -50.0f;

  // Animator state "Start" of the character model.
  static const int32_t s_StartHash;

  // The single instance: the last one created; null once it is destroyed.
  static TrackManager* instance() { return s_Instance.get(); }

  TrackManager();

  // ---- scene fields ----
  MultiplierModifierList modifyMultiply;
  engine::Handle<TrackRunner> characterController;  // the character rig the track carries
  float minSpeed = 5.0f;   // world units per second at the start and after a hit
  float maxSpeed = 10.0f;  // top speed
  int32_t speedStep = 4;   // multiplier steps between minSpeed and maxSpeed
  float laneOffset = 1.0f; // sideways distance between neighbouring lanes
  bool invincible = false; // debug switch handed to the character at run start
  engine::Handle<engine::MeshFilter> skyMeshFilter;       // receives the theme's sky mesh
  engine::Handle<engine::Transform> parallaxRoot;         // parent of the clouds; may be null
  float parallaxRatio = 0.5f;  // share of the character's movement added to the clouds
  engine::Handle<ThemeData> tutorialThemeData;

  // ---- callbacks (may be empty) ----
  // With the new current segment when the character enters it.
  std::function<void(TrackSegment*)> currentSegementChanged;

  // ---- properties ----
  bool isLoaded() const { return m_IsLoaded; }
  void setIsLoaded(bool v) { m_IsLoaded = v; }
  bool firstObstacle() const { return m_FirstObstacle; }
  void setFirstObstacle(bool v) { m_FirstObstacle = v; }
  float timeToStart() const { return m_TimeToStart; }  // negative when no countdown runs
  int32_t trackSeed() const { return m_TrackSeed; }    // -1: seeded from the clock
  // The seed the current (or last) run's track was made from: trackSeed, or the clock's.
  int32_t runSeed() const { return m_RunSeed; }
  void setTrackSeed(int32_t s) { m_TrackSeed = s; }
  float currentSegmentDistance() const { return m_CurrentSegmentDistance; }
  float worldDistance() const { return m_TotalWorldDistance; }
  bool isMoving() const { return m_IsMoving; }
  float speed() const { return m_Speed; }
  // 0 at minSpeed, 1 at maxSpeed.
  float speedRatio() const { return (m_Speed - minSpeed) / (maxSpeed - minSpeed); }
  int32_t multiplier() const { return m_Multiplier; }
  int32_t score() const { return m_Score; }
  // Active segments, the current one first.
  const std::vector<engine::Handle<TrackSegment>>& segments() const { return m_Segments; }
  // The first active segment; null while the track has none.
  TrackSegment* currentSegment() const;
  ThemeData* currentTheme() const;
  int32_t currentZone() const { return m_CurrentZone; }
  bool isRerun() const { return m_Rerun; }
  void setIsRerun(bool v) { m_Rerun = v; }
  bool isTutorial() const { return m_IsTutorial; }
  void setIsTutorial(bool v) { m_IsTutorial = v; }
  // The spawner on this object that extends the track; null when the object carries none
  // (a run then cannot be set up).
  TrackSpawner* spawner() const;
  // Distance travelled since the current zone started (the spawner changes zone past the
  // zone's length).
  float currentZoneDistance() const { return m_CurrentZoneDistance; }

  // Read by the simulator's trace and by tests.
  size_t pastSegmentCount() const { return m_PastSegments.size(); }
  int32_t parallaxRootChildren() const { return _parallaxRootChildren; }
  float scoreAccum() const { return m_ScoreAccum; }  // distance not yet turned into score

  // ---- run lifecycle (driven by the run set-up for the run state) ----
  // A fresh run's first steps: the first-obstacle flag, where the camera stands (End puts it
  // back), the seed of the run's one random generator, the distances, the speed and the
  // multiplier (as a new manager's); the track stands still until its countdown ends.
  void StartFreshRun();
  // The rest of a fresh run's set-up, once the runner carries its character: the theme (the
  // tutorial theme in a tutorial run, else the selected one), sky and fog, the per-frame
  // step, the score, the obstacle-free start, the fishbone pool and the missions. False,
  // with an error line, when there is no theme to build the track from or no spawner to
  // build it.
  bool SetUpTrack();
  // Starts the countdown after every set-up, a second chance's too; from here the run
  // counts as loaded.
  void StartCountdown();
  // The start countdown: 5 down to below 0 at 1.5 per second, then the run starts moving.
  engine::Task WaitToStart();
  // The runner starts moving and so does the track; a restart begins at minSpeed.
  void StartMove(bool isRestart);
  void StopMove();
  // Tears the track down: releases the segments, ends the runner's run, stops the per-frame
  // step, detaches the camera and puts it back, hides the runner and removes the clouds.
  void End();
  // Next zone of the theme, wrapping to 0; the zone distance restarts at 0.
  void ChangeZone();
  void AddScore(int32_t amount);  // amount x the current multiplier
  // The spawner's newly placed segment joins the far end of the track (destroyed segments
  // at that end are dropped first).
  void AddSegment(TrackSegment* segment);

  // ---- engine moments ----
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TopUpClouds();
  // Moves the clouds by the parallax share of the character's movement minus `shift`.
  void MoveClouds(const engine::Vector3& trackPoint, const engine::Vector3& shift);
  void RemoveClouds(const engine::Vector3& trackPoint);
  void RemovePassedSegments(const engine::Vector3& trackPoint);

  static engine::Handle<TrackManager> s_Instance;

  bool m_IsLoaded = false;
  bool m_FirstObstacle = false;
  float m_TimeToStart = -1.0f;
  int32_t m_TrackSeed = -1;
  int32_t m_RunSeed = 0;
  float m_CurrentSegmentDistance = 0.0f;
  float m_TotalWorldDistance = 0.0f;
  bool m_IsMoving = false;
  float m_Speed = 0.0f;
  int32_t m_Multiplier = 1;
  std::vector<engine::Handle<TrackSegment>> m_Segments;      // keeps its capacity
  std::vector<engine::Handle<TrackSegment>> m_PastSegments;  // keeps its capacity
  engine::Handle<ThemeData> m_CurrentThemeData;
  int32_t m_CurrentZone = 0;
  float m_CurrentZoneDistance = 0.0f;
  int32_t m_Score = 0;
  float m_ScoreAccum = 0.0f;  // distance not yet turned into score; below 1 after a frame
  bool m_Rerun = false;
  bool m_IsTutorial = false;
  engine::Vector3 m_CameraOriginalPos{0, 0, 0};
  int32_t _parallaxRootChildren = 0;
};
