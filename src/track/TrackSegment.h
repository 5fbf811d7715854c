#pragma once
// One piece of the track: the path the character follows across it (the children of
// `pathParent`, in child order), the fractions of that path where obstacles stand, and the
// obstacle templates that may be put there.
//
// Path points are read in world space at each call, so moving, turning or mirroring the
// segment moves its path with it. The path parameter t is uniform per pair of points, not
// per unit of distance: d / worldLength hits the true distance d only where the points are
// evenly spaced (every segment template of the game keeps them so).
//
// Created by the track manager's spawner through the asset loader; destroyed by Cleanup (or
// released by the track manager at the end of a run) with everything attached under it.

#include <vector>

#include "platform/assets/AssetReference.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class TrackManager;

class TrackSegment final : public engine::Behaviour {
  ENGINE_COMPONENT(TrackSegment)
 public:
  // Parent of the path points (editor-set); at least two points for a usable path.
  engine::Handle<engine::Transform> pathParent;
  // The track manager that placed the segment; set by the spawner before any use.
  engine::Handle<TrackManager> manager;
  // "ObjectRoot", made when the segment is enabled; obstacles hang under it. Its local scale
  // cancels the segment's mirroring, so what hangs under it keeps its handedness.
  engine::Handle<engine::Transform> objectRoot;
  // "Collectibles" under objectRoot, made when the segment is enabled; pooled fishbones.
  engine::Handle<engine::Transform> collectibleTransform;
  // Obstacle templates that may be placed here (editor-set; may be empty).
  std::vector<engine::AssetReference> possibleObstacles;
  // Path fractions 0..1 where one obstacle each is placed (editor-set).
  std::vector<float> obstaclePositions;

  // Length of the path in world units, measured when the segment was enabled.
  float worldLength() const { return m_WorldLength; }

  // Path sample at t (clamped to 0..1): linear between neighbouring points, rotation
  // normalised-linear. With one point every sample is that point; with none the outputs are
  // left as they were and false comes back (a template error, logged once per segment).
  bool GetPointAt(float t, engine::Vector3& pos, engine::Quaternion& rot) const;
  // GetPointAt(wt / worldLength).
  bool GetPointAtInWorldUnit(float wt, engine::Vector3& pos, engine::Quaternion& rot) const;
  // Sums the distances between consecutive points' world positions.
  void UpdateWorldLength();
  // Gives the fishbones under "Collectibles" back to the pool, then releases the segment
  // (destroying everything still attached to it at the end of the frame).
  void Cleanup();

  // First enable: measures the path and makes "ObjectRoot" and "Collectibles".
  void OnEnable() override;

 private:
  // World placement of path point i; a mirrored segment gives a proper (unmirrored)
  // rotation facing along its mirrored path.
  static void PointPlacement(const engine::Transform* point, engine::Vector3& pos,
                             engine::Quaternion& rot);

  float m_WorldLength = 0.0f;
  mutable bool m_ReportedNoPath = false;
};
