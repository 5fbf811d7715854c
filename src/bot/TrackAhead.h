#pragma once
// What a player sees of the track ahead, in track terms: every obstacle volume and every
// pickup on the first segments, as a distance along the track (the run's worldDistance
// scale), a sideways offset from the track's centre line (positive to the right, as the
// player sees it, mirrored segments included) and a height above the road, with the size of
// its volume along those three directions. Moving obstacles get the velocity seen since the
// last read.
//
// Read from the scene as it stands: segments and their path, the volumes on the obstacle
// layer under each segment's object root, the fishbones under its "Collectibles" and the
// premium items and power-ups on the segment itself. Nothing here needs to know the kinds
// of obstacle beyond their shape, so new content is read the same way.
//
// Survey() describes a single segment the same way (for logs and tools).
//
// Buffers keep their capacity: reading the track allocates nothing once they have grown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
}  // namespace engine

class Consumable;
class TrackManager;
class TrackSegment;

class TrackAhead {
 public:
  // An obstacle volume. Distances along the track are run distances (the character stands
  // at worldDistance).
  struct Hazard {
    engine::ObjectId id;     // the volume
    std::string_view kind;   // the obstacle's class name, or its object's name without one
    float s = 0;             // centre along the track
    float halfDepth = 0;     // along the track
    float x = 0;             // centre, sideways
    float halfWidth = 0;
    float bottom = 0, top = 0;  // above the road
    float vs = 0, vx = 0;    // units per second, seen since the last read (0 when new)
    bool sweeps = false;     // sweeps across the lanes and back (bouncing at +-laneOffset)
  };
  enum class PickupKind : uint8_t { Fishbone, Premium, Powerup };
  struct Pickup {
    engine::ObjectId id;
    PickupKind kind = PickupKind::Fishbone;
    const Consumable* powerup = nullptr;  // for a power-up
    float s = 0, halfDepth = 0, x = 0, halfWidth = 0, bottom = 0, top = 0;
  };

  TrackAhead();

  // Reads the segments that begin less than `reach` units ahead of the character. Pickups
  // come sorted by their distance along the track.
  void Read(const TrackManager& track, float reach);
  const std::vector<Hazard>& hazards() const { return m_Hazards; }
  const std::vector<Pickup>& pickups() const { return m_Pickups; }

  // One segment on its own: distances along it from its start, lanes 0..2 left to right as
  // the player sees them (from the sideways offset of the object's origin), kinds as the
  // track log names them ("fishbone", "premium", a power-up's GetConsumableName(), an
  // obstacle's class name).
  struct Item {
    std::string kind;
    int lane = 1;
    float distance = 0;
  };
  static void Survey(const TrackSegment& segment, float laneOffset, std::vector<Item>& obstacles,
                     std::vector<Item>& pickups);

  // The lane (0..2) of a sideways offset.
  static int LaneOf(float x, float laneOffset);

 private:
  struct Seen {
    engine::ObjectId id;
    float s, x;
    uint64_t read;
  };
  // `previous` (may be null) is the segment before, whose path points were read last.
  void ReadSegment(const TrackSegment& segment, float start, const TrackSegment* previous, float previousStart,
                   float dt);

  std::vector<Hazard> m_Hazards;
  std::vector<Pickup> m_Pickups;
  std::vector<Seen> m_Seen, m_SeenNext;
  // Scratch reused by every read: the path points of the segment read now and of the one
  // before, and the volumes under a segment.
  std::vector<engine::Vector3> m_Points, m_PreviousPoints;
  std::vector<engine::Collider*> m_Colliders;
  uint64_t m_Reads = 0;
};
