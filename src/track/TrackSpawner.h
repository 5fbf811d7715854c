#pragma once
// Extends the track at its far end: keeps the run's segments requested ahead, joins each
// loaded segment to the end of the track, and gives it its obstacles and its line of
// collectibles (fishbones, now and then a power-up or a premium item in a fishbone's place).
//
// It lives on the track manager's object and works for that manager: the track's origin is
// the object's own placement, the segments join the manager's list, the theme, zone and
// tutorial flag are the manager's. Every spawn task is hosted here, so deactivating the
// object (the end of a run) stops them all at their current wait.
//
// Sections: constants; scene fields; the run's steps (driven by the track manager);
// properties; spawning; private state.
//
// The order of the random draws for one segment is part of the behaviour (the same seed
// builds the same track): at request time the template index; at load completion the
// mirroring value, then one obstacle pick per slot in slot order, then the collectible
// placement's draws before its first wait (the line's lanes chosen again once the segment's
// obstacles have arrived draw nothing); each obstacle's own draws when its template has
// loaded.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetReference.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class PowerupCatalog;
class TrackManager;
class TrackSegment;

class TrackSpawner final : public engine::Behaviour {
  ENGINE_COMPONENT(TrackSpawner)
 public:
  // ---- constants ----
  static constexpr int32_t k_DesiredSegmentCount = 10;  // segments kept requested ahead
  static constexpr int32_t k_TutorialSegmentCount = 4;  // the same in a tutorial run
  static constexpr int32_t k_StartingSafeSegments = 2;  // obstacle-free at a normal run's start
  static inline const engine::Vector3 _offScreenSpawnPos{-100.0f, -100.0f, -100.0f};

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

  // ---- scene fields ----
  // Power-ups to pick from: the power-up registry (ConsumableDatabase); may be null.
  engine::Handle<PowerupCatalog> consumableDatabase;
  // After each new segment has been placed and appended to the track (may be empty).
  std::function<void(TrackSegment*)> newSegmentCreated;

  // ---- the run's steps (driven by the track manager) ----
  // A fresh run: no template is known to fail any more, and a normal run starts with
  // k_StartingSafeSegments empty segments (a tutorial run with none).
  void StartFreshRun(bool isTutorial);
  // Starts segment requests until the desired count is requested (the manager's per-frame
  // step, moving or not, so the track is built during the countdown).
  void TopUp();
  // The current segment has been passed: one request fewer stands.
  void SegmentPassed();
  // The run is torn down: requests still loading die with the object's tasks and never
  // arrive, so none counts for the next run.
  void End();
  // Both power-up timers grow by the frame time (every moving frame).
  void PowerupSpawnUpdate();

  // ---- properties ----
  // Segments requested and not yet passed; a request counts from the moment its task starts.
  int32_t spawnedSegments() const { return m_State->_spawnedSegments; }
  // No template of the current zone can be loaded: no more segments are asked for and the
  // run cannot go on (the run state ends it). Cleared by a fresh run start.
  bool buildFailed() const { return m_State->m_BuildFailed; }
  float timeSincePowerup() const { return m_State->m_TimeSincePowerup; }          // seconds
  float timeSinceLastPremium() const { return m_State->m_TimeSinceLastPremium; }  // seconds
  // What one run leaves to the next: the timers (they carry over from run to run) and the
  // template index last chosen (never chosen twice in a row). A replay starts from it.
  struct CarryOver {
    float timeSincePowerup = 0.0f;
    float timeSinceLastPremium = 0.0f;
    int32_t previousSegment = -1;
  };
  CarryOver carryOver() const;
  void setCarryOver(const CarryOver& c);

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

 private:
  // The manager this spawner works for, on the same object; null when there is none.
  TrackManager* manager() const;
  // Whether the template failed to load earlier in this run.
  bool KnownToFail(const engine::AssetReference& reference) const;
  // Stops asking for segments and stops the track, with one error line.
  void GiveUpBuilding(const std::string& why);

  // One item of a segment's collectible line, as placed.
  struct LineItem {
    float distance;  // along the segment
    int32_t lane;
    engine::Handle<engine::GameObject> object;
    bool pooled;  // a fishbone (back to the pool), else a loader instance (released)
  };
  // The point of `lane` at `distance` along `segment`, and the path's rotation there.
  static void LanePoint(const TrackSegment* segment, float laneOffset, float distance, int32_t lane,
                        engine::Vector3& point, engine::Quaternion& rotation);
  static bool LaneIsFree(const engine::Vector3& point);
  // Runs the line's lane choice again, over what is placed, once the segment's obstacles
  // have arrived: an item now inside an obstacle moves to the next free lane (the rest of
  // the line follows), or goes when every lane is blocked there. Draws nothing.
  static void RerouteLine(const TrackSegment* segment, float laneOffset, std::vector<LineItem>& items);

  // What the spawner builds up while it works; a copy starts afresh.
  struct State {
    float m_TimeSincePowerup = 0.0f;      // seconds; grow while the track moves, carry over runs
    float m_TimeSinceLastPremium = 0.0f;  // seconds
    int32_t m_PreviousSegment = -1;       // template index chosen last; never reset between runs
    int32_t m_SafeSegementLeft = 0;       // segments still to be placed without obstacles
    // Segments requested and not yet passed; a request counts from the moment its task starts.
    int32_t _spawnedSegments = 0;
    bool m_BuildFailed = false;
    std::vector<std::string> m_FailedTemplates;  // keys of the templates that failed this run
    bool m_ReportedNoPowerups = false;  // said once that there is no power-up to place
  };
  engine::Fresh<State> m_State;
};
