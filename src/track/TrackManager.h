#pragma once
// The runner's track driver (a scene singleton). It sets the track of a run up (seed,
// theme, fishbone pool), counts the start down, and every frame while the track moves
// advances distance and score, places the runner on the current segment's path, removes
// passed segments, keeps the world near the origin, scrolls the clouds, raises the speed
// and recomputes the score multiplier. The spawning operations that extend the track at its
// far end are operations of this class too. The run set-up of the flow (RunSetup) calls the
// set-up steps in order, with the character's own set-up between them.
//
// The track does not scroll toward the character: the runner (the character rig) travels
// along the segments' paths in world space and the camera, attached under it, follows it.
// Whenever the runner's track point is more than 100 units from the origin the whole track
// is shifted back.
//
// Sections: types and constants; scene fields; callbacks; properties; run lifecycle;
// spawning; engine moments; private state.
//
// Every random draw of a run comes from the one global engine::Random, seeded at a fresh
// run start; the order of draws is part of the behaviour (the same seed builds the same
// track):
//   per segment, at request time: the template index;
//   at load completion: the mirroring value, then one obstacle pick per slot in slot order,
//   then the collectible placement's draws before its first wait (the line's lanes chosen
//   again once the segment's obstacles have arrived draw nothing);
//   each obstacle's own draws when its template has loaded;
//   per cloud: the template, then five values (height, gap, side, scale, turn).
//
// The object is inactive in the scene until the first run set-up activates it: the
// per-frame step needs a theme.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetReference.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace engine {
class MeshFilter;
}  // namespace engine

class PowerupCatalog;
class ThemeData;
class TrackRunner;
class TrackSegment;

class TrackManager final : public engine::Behaviour {
  ENGINE_COMPONENT(TrackManager)
 public:
  // ---- types and constants ----

  // Takes the current multiplier and returns the new one.
  using MultiplierModifier = std::function<int32_t(int32_t)>;

  // The ordered list of multiplier modifiers, with the add/remove rules of a list of
  // callbacks: Add appends; Remove takes out the last entry added under the same owner (a
  // power-up adds its modifier and removes it again). Applied in the order added.
  class MultiplierModifierList {
   public:
    void Add(const void* owner, MultiplierModifier f);
    // False when `owner` has no entry.
    bool Remove(const void* owner);
    int32_t Apply(int32_t multiplier) const;
    bool empty() const { return m_Entries.empty(); }
    size_t size() const { return m_Entries.size(); }
    void Clear() { m_Entries.clear(); }

   private:
    struct Entry {
      const void* owner;
      MultiplierModifier function;
    };
    std::vector<Entry> m_Entries;
  };

  static constexpr float k_FloatingOriginThreshold = 10000.0f;  // squared distance (100 units)
  static constexpr float k_CountdownToStartLength = 5.0f;
  static constexpr float k_CountdownSpeed = 1.5f;  // countdown decrease per second
  static constexpr float k_StartingSegmentDistance = 2.0f;
  static constexpr int32_t k_StartingSafeSegments = 2;
  static constexpr int32_t k_StartingCoinPoolSize = 256;
  static constexpr int32_t k_DesiredSegmentCount = 10;  // 4 in tutorial runs
  static constexpr int32_t k_TutorialSegmentCount = 4;
  // A passed segment goes once its origin lies more than 30 units behind the character
  // along z and its end lies more than k_SegmentBehindCameraMargin behind the camera that
  // follows the rig: a segment longer than the camera's reach behind the character is
  // still under the bottom of the screen when its origin crosses the line.
  static constexpr float k_SegmentRemovalDistance = -30.0f;
  static constexpr float k_SegmentBehindCameraMargin = 1.0f;
  static constexpr float k_Acceleration = 0.2f;  // world units per second, per second
  static constexpr float k_CloudRemovalDistance = -50.0f;
  static inline const engine::Vector3 _offScreenSpawnPos{-100.0f, -100.0f, -100.0f};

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
  // Power-ups the spawner picks from: the power-up registry (ConsumableDatabase); may be null.
  engine::Handle<PowerupCatalog> consumableDatabase;
  engine::Handle<engine::MeshFilter> skyMeshFilter;       // receives the theme's sky mesh
  engine::Handle<engine::Transform> parallaxRoot;         // parent of the clouds; may be null
  float parallaxRatio = 0.5f;  // share of the character's movement added to the clouds
  engine::Handle<ThemeData> tutorialThemeData;

  // ---- callbacks (may be empty) ----
  // After each new segment has been placed and appended to the track.
  std::function<void(TrackSegment*)> newSegmentCreated;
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
  // What one run leaves to the next: the spawner's timers (they carry over from run to run)
  // and the template index last chosen (never chosen twice in a row). A replay starts from it.
  struct CarryOver {
    float timeSincePowerup = 0.0f;
    float timeSinceLastPremium = 0.0f;
    int32_t previousSegment = -1;
  };
  CarryOver carryOver() const { return {m_TimeSincePowerup, m_TimeSinceLastPremium, m_PreviousSegment}; }
  void setCarryOver(const CarryOver& c) {
    m_TimeSincePowerup = c.timeSincePowerup;
    m_TimeSinceLastPremium = c.timeSinceLastPremium;
    m_PreviousSegment = c.previousSegment;
  }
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
  // No template of the current zone can be loaded: the track asks for no more segments and
  // the run cannot go on (the run state ends it). Cleared by a fresh run start.
  bool buildFailed() const { return m_BuildFailed; }

  // Read by the simulator's trace and by tests.
  size_t pastSegmentCount() const { return m_PastSegments.size(); }
  int32_t spawnedSegments() const { return _spawnedSegments; }
  int32_t parallaxRootChildren() const { return _parallaxRootChildren; }
  float currentZoneDistance() const { return m_CurrentZoneDistance; }
  float scoreAccum() const { return m_ScoreAccum; }  // distance not yet turned into score
  float timeSincePowerup() const { return m_TimeSincePowerup; }          // seconds
  float timeSinceLastPremium() const { return m_TimeSinceLastPremium; }  // seconds

  // ---- run lifecycle (driven by the run set-up for the run state) ----
  // A fresh run's first steps: the first-obstacle flag, where the camera stands (End puts it
  // back), the seed of the run's one random generator, the distances; the track stands
  // still until its countdown ends.
  void StartFreshRun();
  // The rest of a fresh run's set-up, once the runner carries its character: the theme (the
  // tutorial theme in a tutorial run, else the selected one), sky and fog, the per-frame
  // step, the score, the obstacle-free start, the fishbone pool and the missions. False,
  // with an error line, when there is no theme to build the track from.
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
  void PowerupSpawnUpdate();      // both power-up timers grow by the frame time

  // ---- spawning ----
  // Requests, places and registers one new segment.
  engine::Task SpawnNewSegment();
  // Starts one obstacle task per obstacle slot of a freshly placed segment, then the
  // collectible placement.
  void SpawnObstacle(TrackSegment* segment);
  // Loads one obstacle template and runs its Spawn at slot `posIndex`.
  engine::Task SpawnFromAssetReference(engine::AssetReference reference,
                                       engine::Handle<TrackSegment> segment, int32_t posIndex);
  // Places the line of fishbones (with now and then a power-up or a premium item in a
  // fishbone's place) along one segment, then moves what the segment's own obstacles,
  // arriving later, would cover.
  engine::Task SpawnCoinAndPowerup(engine::Handle<TrackSegment> segment);

  // The collectible line: one position every k_CollectibleSpacing units; a lane is free
  // where no obstacle-layer volume touches a sphere of k_LaneTestRadius around its point.
  static constexpr float k_CollectibleSpacing = 1.5f;
  static constexpr float k_LaneTestRadius = 0.4f;
  static constexpr int32_t k_LaneTestMask = 1 << 9;  // the obstacle layer only
  static constexpr float k_PowerupChancePerSecond = 0.5f * 0.001f;
  static constexpr float k_PremiumChancePerSecond = 0.5f * 0.0001f;
  // A line waiting for its segment's obstacles is chosen again anyway once its segment
  // starts this close ahead of the character (world units).
  static constexpr float k_RerouteDistance = 40.0f;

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
  // Whether the template failed to load earlier in this run.
  bool KnownToFail(const engine::AssetReference& reference) const;
  // Stops asking for segments and stops the track, with one error line.
  void GiveUpBuilding(const std::string& why);
  static int32_t ClockSeed();

  // One item of a segment's collectible line, as placed.
  struct LineItem {
    float distance;  // along the segment
    int32_t lane;
    engine::Handle<engine::GameObject> object;
    bool pooled;  // a fishbone (back to the pool), else a loader instance (released)
  };
  // The point of `lane` at `distance` along `segment`, and the path's rotation there.
  void LanePoint(const TrackSegment* segment, float distance, int32_t lane, engine::Vector3& point,
                 engine::Quaternion& rotation) const;
  static bool LaneIsFree(const engine::Vector3& point);
  // Runs the line's lane choice again, over what is placed, once the segment's obstacles
  // have arrived: an item now inside an obstacle moves to the next free lane (the rest of
  // the line follows), or goes when every lane is blocked there. Draws nothing.
  void RerouteLine(const TrackSegment* segment, std::vector<LineItem>& items) const;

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
  float m_TimeSincePowerup = 0.0f;
  float m_TimeSinceLastPremium = 0.0f;
  int32_t m_Multiplier = 1;
  std::vector<engine::Handle<TrackSegment>> m_Segments;      // keeps its capacity
  std::vector<engine::Handle<TrackSegment>> m_PastSegments;  // keeps its capacity
  int32_t m_SafeSegementLeft = 0;
  engine::Handle<ThemeData> m_CurrentThemeData;
  int32_t m_CurrentZone = 0;
  float m_CurrentZoneDistance = 0.0f;
  int32_t m_PreviousSegment = -1;
  int32_t m_Score = 0;
  float m_ScoreAccum = 0.0f;  // distance not yet turned into score; below 1 after a frame
  bool m_Rerun = false;
  bool m_IsTutorial = false;
  engine::Vector3 m_CameraOriginalPos{0, 0, 0};
  int32_t _parallaxRootChildren = 0;
  // Segments requested and not yet passed; a request counts from the moment its task starts.
  int32_t _spawnedSegments = 0;
  bool m_BuildFailed = false;
  std::vector<std::string> m_FailedTemplates;  // keys of the templates that failed this run
  // The spawner found no power-up to place and said so (once per track manager).
  engine::Fresh<bool> m_ReportedNoPowerups;
};
