#pragma once
// Base of every obstacle. A template carrying a kind of obstacle is loaded by the spawner,
// which runs the template's Spawn: Spawn creates the instance(s) itself through the asset
// loader (under the template object's own name), at the segment's path sample for t, and
// attaches them under the segment's objectRoot, so they travel, shift and disappear with the
// segment. The collision handler calls Impacted on a hit.
//
// Lanes here are -1 (left), 0 (centre), 1 (right); a lane's offset is lane x the track
// manager's laneOffset along the instance's own right axis.

#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "track/TrackSegment.h"

class Obstacle : public engine::Behaviour {
 public:
  Obstacle() = default;
  Obstacle(const Obstacle& o) = default;

  engine::AudioClipPtr impactedSound;  // played when hit; may be null

  // Called by the kind's own Spawn on each new instance. Nothing in the base.
  virtual void Setup() {}
  // Task creating and placing the instance(s) on `segment` at path fraction t. Runs on the
  // template's behaviour, hosted by the track manager; ends early when the segment is gone.
  virtual engine::Task Spawn(engine::Handle<TrackSegment> segment, float t) = 0;
  // Hit reaction: the object's first simple animation player plays its default clip, and
  // its audio source (if any) plays impactedSound instead of what it was playing.
  virtual void Impacted();

  // The kind's class name ("SimpleBarricade", "Missile", ...), for the death record.
  virtual std::string_view className() const = 0;

 protected:
  // What the common placement came back with.
  struct Placed {
    enum class Status { Placed, NotLoaded, NoPath, Destroyed, SegmentGone };
    Status status = Status::NotLoaded;
    engine::Handle<engine::GameObject> instance;  // set when Placed
  };
  // Common placement: requests an instance of this template (under the template object's
  // name) at the segment's path sample for `t`, waits, then puts it on that sample of the
  // segment as it stands now and attaches it under the segment's objectRoot. Sampled again
  // on arrival because the world may have shifted back to the origin (every segment moved)
  // while the request was on its way. NotLoaded logs "Unable to load obstacle {0}."; a
  // segment without a path gives NoPath (nothing requested); an instance whose segment is
  // gone by then is released (SegmentGone); Destroyed is an instance already destroyed when
  // its request completed. The outcome goes to `out` (in the caller's frame).
  engine::Task PlaceInstance(engine::Handle<TrackSegment> segment, float t, Placed* out);
  // The lane offset of the track manager that placed `segment` (1 when there is none).
  static float LaneOffsetOf(const TrackSegment* segment);
};
