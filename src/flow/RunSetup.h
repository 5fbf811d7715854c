#pragma once
// Puts a run together for the run state, and takes it apart again. The track manager sets
// up and tears down the track; between its steps this puts the selected character into the
// run: the model, loaded by its name and wearing the selected accessory, goes under the
// rig's body, the camera under the rig so it follows the run, and the controller is made
// ready (centre lane, full lives, counters at zero). When the run is torn down the model is
// released and a power-up carried and never used goes back into the player's stock.

#include "platform/core/Handle.h"
#include "platform/tasks/Task.h"

class TrackManager;

class RunSetup {
 public:
  // A task of the run state. A fresh run, from the next frame on: the track's first steps
  // (seed, distances), the
  // character and the camera, the rest of the track (theme, pool, missions), then the
  // countdown. A second chance (the track's isRerun) only counts down again. Ends without
  // the run counting as loaded when the character cannot be loaded ("Unable to load
  // character {0}.") or there is no theme to build the track from.
  static engine::Task Begin(engine::Handle<TrackManager> track);
  // Tears the run down: the track's End, then the character model is released and an unused
  // carried power-up goes back into the player's stock. The score and distances stay for the
  // result screen.
  static void End(TrackManager* track);
};
