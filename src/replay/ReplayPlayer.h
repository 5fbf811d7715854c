#pragma once
// Plays a Replay back in the runner scene it sits in: the same run, frame by frame. The
// scene's first state (ReplayState) sets the run up as it was (loadout, seed, premium, what
// the last run left the track) on a stand-in record, tells the player, and begins the run.
// A run is set up from the frame after it was begun in (RunSetup): that frame starts with
// the engine's clock and input as the recorded run's first frame did, and from it on each
// frame gets its recorded time step and the input recorded before it, put back into
// engine::Input. When the frames are spent it compares what the run came to with what the
// replay says (score, distance, fishbones, premium, lives) and holds the last picture.
//
// The player's own input never reaches the game while it watches: it is diverted to the
// player, which reads its controls from it. Escape or the gamepad's B leaves; P, Space,
// Return, the gamepad's A or Start pause and resume; a click or tap on one of the screen's
// buttons presses it, anywhere else it pauses and resumes. A paused replay holds the game:
// no frame of it runs (the screen is drawn as it stands) and its sounds pause, so a pause
// changes nothing of the run. Leaving loads `leaveTo` as the next frame starts (that frame
// runs the game on, on the stand-in record, until the scene goes).
//
// In a window it plays at the pace of the recording (realTime). In a window the screen
// keeps its own size: recorded positions are scaled to it (exact
// when the window has the size the run was played at). Headless, with
// followRecordedScreen, the screen takes the recorded sizes instead.
//
// Sections: scene fields; the replay; controls; what it came to; hooks; private state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FrameHook.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/input/Input.h"
#include "replay/Replay.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class GameState;
class TrackManager;

class ReplayPlayer final : public engine::Behaviour, public engine::FrameHook, public engine::Input::Listener {
  ENGINE_COMPONENT(ReplayPlayer)
 public:
  enum class Phase {
    Waiting,    // the run is being set up
    Launching,  // the run is begun in this frame; the next one is its first
    Playing,
    Paused,
    Ended,      // every frame played
    Failed,     // there is nothing to play (no replay, or the run did not start)
    Left,
  };

  // ---- scene fields (the screen's widgets may be null) ----
  engine::Handle<GameState> gameState;
  engine::Handle<TrackManager> trackManager;
  bool followRecordedScreen = false;
  // Plays at the pace it was recorded at: a frame comes when its recorded time step has
  // passed in real time (a faster screen holds frames in between, drawn as they stand).
  // Off: one recorded frame per engine frame, as fast as frames come (headless tools).
  bool realTime = true;
  std::string leaveTo;  // the scene loaded on leaving; empty: the player stays
  engine::Handle<engine::GameObject> playingBar;  // shown while it plays
  engine::Handle<engine::GameObject> pausePanel;  // shown while paused
  engine::Handle<engine::GameObject> endPanel;    // shown at the end
  engine::Handle<engine::GameObject> failPanel;   // shown when there is nothing to play
  engine::Handle<engine::Text> progressText;      // "0:42 / 1:30"
  engine::Handle<engine::Text> endText;           // what the run came to
  engine::Handle<engine::Text> failText;          // why nothing plays
  // The screen's buttons and what each does. They have no listeners of their own: the
  // player's clicks and taps reach them through the player (the recorded input, which the
  // interface does see, can never press them).
  enum class Action { Pause, Resume, Leave, WatchAgain };
  struct Control {
    engine::Handle<engine::Button> button;
    Action action = Action::Leave;
  };
  std::vector<Control> controls;
  // What WatchAgain does (loads the scene holding this player with the same replay); empty:
  // nothing.
  std::function<void()> again;

  // ---- the replay ----
  // The run to play; a `problem` (why there is none) shows on the fail panel instead.
  void Load(Replay replay);
  void Refuse(std::string problem);
  const Replay& replay() const { return m_State->replay; }
  bool hasReplay() const { return m_State->loaded; }
  Phase phase() const { return m_State->phase; }
  // ReplayState: the run is set up on the record and is begun now (ignored without a
  // replay: the run then never begins).
  void Ready();
  // ReplayState: true once Ready was heard, in the frame the run is begun in.
  bool launchFrame() const { return m_State->phase == Phase::Launching; }
  uint32_t framesPlayed() const { return m_State->cursor ? m_State->cursor->index() : 0; }
  double secondsPlayed() const { return m_State->played; }

  // ---- controls ----
  void Pause();
  void Resume();
  void TogglePause();
  void Leave();
  // From the start again (`again`, as the next frame starts).
  void WatchAgain();
  void Do(Action action);

  // ---- what it came to ----
  // The run as it stands and as the replay says; compared once every frame was played.
  Replay::Outcome LiveOutcome() const;
  bool matched() const { return m_State->matched; }
  // The first difference ("score 120, the replay says 118"); empty when they agree.
  const std::string& difference() const { return m_State->difference; }

  // ---- engine moments and hooks ----
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  float FrameStart(float deltaTime) override;
  void OnInputEvent(const engine::InputEvent& e) override;

 private:
  void Refresh();
  void Compare();
  void ApplyFrame(int32_t width, int32_t height);
  void Fail(std::string why);
  bool PressAt(engine::Vector2 p);
  void LeaveFor(const std::string& scene, bool again);
  void RefreshProgress();

  struct State {
    State() { events.reserve(64); }
    Phase phase = Phase::Waiting;
    bool loaded = false;
    Replay replay;
    std::unique_ptr<Replay::Cursor> cursor;
    std::vector<engine::InputEvent> events;
    std::string problem;
    double played = 0;  // seconds of recorded frames played
    double realAhead = 0;  // real seconds not yet spent on recorded frames
    bool pending = false;  // a frame read and waiting for its time
    float pendingDelta = 0;
    int32_t pendingWidth = 0, pendingHeight = 0;
    bool matched = false;
    std::string difference;
    bool installed = false;
    bool audioWasPaused = false;
    int32_t runsBefore = 0;
    int shownSecond = -1;
    std::string goTo;  // the scene to load as the next frame starts
    bool goAgain = false;
    std::string scratch;
  };
  engine::Fresh<State> m_State;
};
