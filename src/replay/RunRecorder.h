#pragma once
// Records every run of the runner scene it sits in, as a Replay. A fresh run is set up from
// the frame after the one it was begun in (RunSetup); as that frame starts the recorder
// takes down the seed, the loadout, the premium owned, the screen, the engine's clock and
// the input as they stand; then, frame by frame from that one, each frame's time step and
// the input events fed before it;
// when the run ends (the run state is left: the recorder hears of it at once, before the
// next screen opens) what it came to. It then writes
// "replays/last.run", and "replays/best.run" too when the run reached the result screen
// with a better score than the best one kept (a best file that cannot be read gives way).
//
// It hears the input through Input's tap and the frames through a frame hook, both taken
// while it is enabled (only one recorder at a time). Runs played on a stand-in record (a
// replay being watched, the title's demo) are not recorded: they are not the player's. A
// run longer than a replay can hold (Replay::k_MaxBytes) stops being recorded, with a
// warning. Leaving the scene or quitting in the middle of a run writes "last.run" as far
// as the run went.
//
// Recording allocates nothing per frame in steady state: the replay's frame bytes and the
// frame's event list keep their capacity (room for long runs is kept when a run begins).
//
// Sections: scene fields; what it recorded; engine moments; private state.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameHook.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/input/Input.h"
#include "replay/Replay.h"

class AState;
class GameState;
class TrackManager;

class RunRecorder final : public engine::Behaviour, public engine::FrameHook, public engine::Input::Listener {
  ENGINE_COMPONENT(RunRecorder)
 public:
  // ---- scene fields ----
  engine::Handle<GameState> gameState;     // the run state watched; never null while it records
  engine::Handle<TrackManager> trackManager;
  // Where the files go; empty: "<data folder>/replays".
  std::string folder;

  // The recorder enabled last; null when none is.
  static RunRecorder* instance() { return s_Instance.get(); }

  // ---- what it recorded ----
  bool recording() const { return m_State->recording; }
  // Ends the run being recorded now, as far as it went (a tool's run that stops mid-run),
  // and writes "last.run". False when no run was being recorded.
  bool Finish();
  // The last run any recorder of the current engine recorded to its end (or as far as Finish
  // took it), kept after the recorder is gone (tools read it at the end); null before one.
  static const Replay* lastReplay();
  // Why the last files could not be written; empty when they were.
  const std::string& lastError() const { return m_State->lastError; }
  std::string PathOf(const char* name) const;

  // ---- engine moments ----
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

  // ---- hooks ----
  float FrameStart(float deltaTime) override;
  void OnInputEvent(const engine::InputEvent& e) override;

 private:
  void Begin(float deltaTime);
  // Takes down the outcome and writes the files; `finished` when the run reached the result
  // screen.
  void End(bool finished);
  void ClearFrame();
  bool RunIsOver() const;
  void RunLeft(AState* to);

  static engine::Handle<RunRecorder> s_Instance;

  struct State {
    State() {
      events.reserve(64);
      textSpans.reserve(64);
      texts.reserve(256);
    }
    bool recording = false;
    bool installed = false;
    int32_t runsSeen = 0;
    Replay replay;   // the run being recorded
    std::string lastError;
    // This frame's events so far, their texts in one buffer.
    std::vector<engine::InputEvent> events;
    std::vector<std::pair<uint32_t, uint32_t>> textSpans;  // offset, length in `texts`
    std::string texts;
    bool mouseKnown = false;          // as the input stands after the events so far
    bool mouseKnownBeforeLast = false;  // before the last event, when it is a mouse position
  };
  engine::Fresh<State> m_State;
};
