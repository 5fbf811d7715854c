#pragma once
// Runs the game's frames one at a time, headless or in the window, and keeps the run's
// figures; each frame goes to the trace and the track log.
//
// The frame clock: frame i begins at i / fps seconds. The clock runs whatever the game's
// time scale, so a paused game still runs out of frames. Frames take the fixed frame time in
// a window too, so a script plays the same there as headless.
//
// Game work per frame is the time of the engine's frame alone (input feeding and trace
// writing are outside it; in a window the frame's drawing is inside it); heap allocations
// are counted the same way, on this thread.
//
// A frame "creates" an object when it makes one (any object bound to a registry slot:
// Instantiate, a new game object or component) or makes a request through Addressables
// (instantiate, load or label): a request is the start of making an object, so the frame
// that makes it counts as a creating frame as well as the one in which the object appears.
// Every other frame is a quiet one (moving, querying, pooling, destroying), and quiet frames
// are to allocate nothing: the summary counts them apart (quietFrames,
// quietFramesWithAllocations, quietAllocations).

#include <cstdint>
#include <string>

#include "platform/diagnostics/FrameTimeHistogram.h"

namespace engine {
class Engine;
class SdlBackend;
}  // namespace engine

namespace sim {

class TraceWriter;
class TrackLog;

class Simulation {
 public:
  // Frames before these are not measured (the scene loads, the run is set up).
  static constexpr int64_t kWarmUpFrames = 300;

  // Fixed in size whatever the number of frames: a soak keeps flat in memory.
  struct Figures {
    int64_t frames = 0;
    engine::FrameTimeHistogram workMs;  // every frame's game work
    uint64_t allocationsAfterWarmUp = 0;
    int64_t framesWithAllocations = 0;
    int64_t quietFrames = 0;
    int64_t quietFramesWithAllocations = 0;
    uint64_t quietAllocations = 0;
    int livesLost = 0;
  };

  // `window` may be null (headless); `limit` < 0: no limit; `runner`: the runner scene's
  // figures go to the trace and the track log is kept.
  Simulation(engine::Engine& engine, engine::SdlBackend* window, double fps, int64_t limit, TraceWriter& trace,
             TrackLog& trackLog, bool runner);

  double frameSeconds() const { return 1.0 / m_Fps; }
  int64_t frames() const { return m_Frame; }
  double clock() const { return static_cast<double>(m_Frame) / m_Fps; }
  const Figures& figures() const { return m_Figures; }
  const std::string& stopReason() const { return m_Stop; }
  bool traceFailed() const { return m_TraceFailed; }
  bool hasWindow() const { return m_Window != nullptr; }

  // One frame; a PNG of it to `shot` when not empty (window only), else `shotError` says
  // why. Refused once the frames allowed are spent, the game has quit, the window was closed
  // or the trace could not be written (stopReason says which).
  bool Frame(const std::string& shot = std::string(), std::string* shotError = nullptr);

 private:
  bool Stop(std::string why);
  // Writes the frame just drawn (before it is presented) as a PNG; empty, or why not.
  std::string WriteShot(const std::string& path);

  engine::Engine& m_Engine;
  engine::SdlBackend* m_Window;
  double m_Fps;
  int64_t m_Limit;
  TraceWriter& m_Trace;
  TrackLog& m_TrackLog;
  bool m_Runner;
  int64_t m_Frame = 0;
  int m_LastLives = -1;
  Figures m_Figures;
  std::string m_Stop;
  bool m_TraceFailed = false;
};

}  // namespace sim
