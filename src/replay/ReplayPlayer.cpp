#include "replay/ReplayPlayer.h"

// Sections: the replay; controls; the screen; what it came to; hooks.

#include <cmath>
#include <cstdio>

#include "character/CharacterInputController.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "platform/app/Debug.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "track/TrackManager.h"

using engine::Debug;
using engine::InputEvent;

namespace {

void ShowObject(const engine::Handle<engine::GameObject>& obj, bool shown) {
  // Writes only on a change, so Refresh can be called freely; an empty handle is skipped because
  // the widgets are optional.
  if (engine::GameObject* g = obj.get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& value) {
  if (engine::Text* t = label.get(); t && t->text != value) t->text = value;
}

// "m:ss"
void Clock(std::string& out, double seconds) {
  // The fraction is cut off, not rounded: 90.7 becomes 90 and reads "1:30". A negative time reads
  // "0:00".
  const int s = seconds < 0 ? 0 : static_cast<int>(seconds);
  char buf[24];
  std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  out += buf;
}

}  // namespace

// ---- the replay ----

void ReplayPlayer::Load(Replay replay) {
  State& st = *m_State;
  st.replay = std::move(replay);
  st.loaded = true;
  st.problem.clear();
  // Built from the stored replay, since the argument has been moved from by now. The phase stays
  // Waiting until Ready is called.
  st.cursor = std::make_unique<Replay::Cursor>(st.replay);
  Refresh();
}

void ReplayPlayer::Refuse(std::string problem) {
  State& st = *m_State;
  // With loaded off, hasReplay tells the truth even if a replay had been loaded before.
  st.loaded = false;
  Fail(std::move(problem));
}

void ReplayPlayer::Ready() {
  State& st = *m_State;
  if (st.phase != Phase::Waiting || !st.loaded) return;
  // The run is begun in this frame (ReplayState switches to it now).
  st.phase = Phase::Launching;
  const GameState* g = gameState.get();
  // Taken before the switch to the run, so that FrameStart can tell from a changed count that one
  // was begun. Reading it after the switch would make every launch look failed.
  st.runsBefore = g ? g->runsBegun() : 0;
}

void ReplayPlayer::Fail(std::string why) {
  State& st = *m_State;
  // The text is stored before Refresh, which copies it to the fail panel.
  st.problem = std::move(why);
  st.phase = Phase::Failed;
  Debug::LogWarning(st.problem, this);
  Refresh();
}

// ---- controls ----

void ReplayPlayer::Pause() {
  State& st = *m_State;
  if (st.phase != Phase::Playing) return;
  st.phase = Phase::Paused;
  // The earlier setting is read before it is overwritten, so that resuming gives back what was
  // there instead of always turning the sound on.
  st.audioWasPaused = engine::AudioListener::pause();
  engine::AudioListener::setPause(true);
  Refresh();
}

void ReplayPlayer::Resume() {
  State& st = *m_State;
  if (st.phase != Phase::Paused) return;
  st.phase = Phase::Playing;
  engine::AudioListener::setPause(st.audioWasPaused);
  Refresh();
}

void ReplayPlayer::TogglePause() {
  if (m_State->phase == Phase::Paused)
    Resume();
  else
    Pause();
}

void ReplayPlayer::Leave() { LeaveFor(leaveTo, false); }

void ReplayPlayer::WatchAgain() { LeaveFor(std::string(), true); }

void ReplayPlayer::LeaveFor(const std::string& scene, bool again) {
  State& st = *m_State;
  // Left is final, so a second request cannot change the destination. A request with nowhere to
  // go, neither a scene nor a set `again` callback, leaves the phase untouched and playback goes
  // on.
  if (st.phase == Phase::Left || (scene.empty() && !(again && this->again))) return;
  // Must come before the phase changes: once it is no longer Paused, neither Resume nor OnDisable
  // would restore the sound.
  if (st.phase == Phase::Paused) engine::AudioListener::setPause(st.audioWasPaused);
  st.phase = Phase::Left;
  // Done as the next frame starts, not from inside an input event.
  st.goTo = scene;
  st.goAgain = again;
}

// ---- the screen ----

void ReplayPlayer::Refresh() {
  const State& st = *m_State;
  const bool playing = st.phase == Phase::Waiting || st.phase == Phase::Launching || st.phase == Phase::Playing;
  ShowObject(playingBar, playing);
  ShowObject(pausePanel, st.phase == Phase::Paused);
  ShowObject(endPanel, st.phase == Phase::Ended);
  ShowObject(failPanel, st.phase == Phase::Failed);
  if (st.phase == Phase::Failed) SetText(failText, st.problem);
  if (st.phase == Phase::Ended) {
    const Replay::Outcome live = LiveOutcome();
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d points  ·  %d m  ·  %d fishbones%s", live.score,
                  static_cast<int>(std::floor(live.distance)), live.coins,
                  live.premium > 0 ? ("  ·  " + std::to_string(live.premium) + " premium").c_str() : "");
    std::string line = buf;
    // A file of an earlier game may have begun with what the run before it left (a slide
    // under way), which no replay can know: that is said, not laid at this game's door.
    if (st.matched)
      line += "\nThe same run, to the point.";
    else if (st.replay.fromEarlierGame())
      line += "\nThis replay from an earlier version went its own way: " + st.difference + ".";
    else
      line += "\nThis replay went its own way: " + st.difference + ".";
    SetText(endText, line);
  }
  RefreshProgress();
}

void ReplayPlayer::RefreshProgress() {
  State& st = *m_State;
  if (!progressText) return;
  const int second = static_cast<int>(st.played);
  // The label is rebuilt once per played second: going from 41.98 to 42.01 changes it, 42.01 to
  // 42.03 does not. While paused this shortcut is not taken.
  if (second == st.shownSecond && st.phase != Phase::Paused) return;
  st.shownSecond = second;
  st.scratch.clear();
  Clock(st.scratch, st.played);
  st.scratch += " / ";
  Clock(st.scratch, st.replay.duration());
  SetText(progressText, st.scratch);
}

// Finds the first control in list order under the point and runs its action, so order decides
// between overlapping buttons. It reports true even when the action has no effect in the current
// phase, which keeps the tap from also toggling the pause.
bool ReplayPlayer::PressAt(engine::Vector2 p) {
  for (const Control& c : controls) {
    const engine::Button* b = c.button.get();
    // Buttons on a hidden panel are passed over, so they cannot catch a tap meant for the panel
    // that is shown.
    if (!b || !b->gameObject()->activeInHierarchy() || !b->interactable()) continue;
    const auto* rect = b->GetComponent<engine::RectTransform>();
    if (rect && rect->worldRect().Contains(p)) {
      Do(c.action);
      return true;
    }
  }
  return false;
}

void ReplayPlayer::Do(Action action) {
  switch (action) {
    case Action::Pause: Pause(); break;
    case Action::Resume: Resume(); break;
    case Action::Leave: Leave(); break;
    case Action::WatchAgain: WatchAgain(); break;
  }
}

// ---- what it came to ----

Replay::Outcome ReplayPlayer::LiveOutcome() const {
  // Whatever cannot be read, for want of a track or a runner, keeps the default of a fresh
  // Outcome.
  Replay::Outcome o;
  const TrackManager* tm = trackManager.get();
  const CharacterInputController* runner = CharacterInputController::Of(tm);
  if (tm) {
    o.score = tm->score();
    o.distance = tm->worldDistance();
  }
  if (runner) {
    o.coins = runner->coins();
    o.premium = runner->premium();
    o.lives = runner->currentLife();
  }
  return o;
}

void ReplayPlayer::Compare() {
  State& st = *m_State;
  const Replay::Outcome live = LiveOutcome();
  const Replay::Outcome& want = st.replay.outcome;
  char buf[160];
  st.difference.clear();
  if (live.score != want.score)
    std::snprintf(buf, sizeof buf, "score %d, the replay says %d", live.score, want.score);
  else if (live.distance != want.distance)
    std::snprintf(buf, sizeof buf, "distance %.3f, the replay says %.3f", live.distance, want.distance);
  else if (live.coins != want.coins)
    std::snprintf(buf, sizeof buf, "%d fishbones, the replay says %d", live.coins, want.coins);
  else if (live.premium != want.premium)
    std::snprintf(buf, sizeof buf, "%d premium, the replay says %d", live.premium, want.premium);
  else if (live.lives != want.lives)
    std::snprintf(buf, sizeof buf, "%d lives left, the replay says %d", live.lives, want.lives);
  else
    buf[0] = '\0';
  st.difference = buf;
  st.matched = st.difference.empty();
  if (!st.matched)
    Debug::LogWarning("The replay did not play the same run: " + st.difference +
                          (st.replay.fromEarlierGame() ? " (it was recorded by an earlier version of the game)." : "."),
                      this);
}

// ---- hooks ----

void ReplayPlayer::OnEnable() {
  State& st = *m_State;
  // Guards against registering the frame hook twice; OnDisable clears the flag so that enabling
  // again installs both hooks anew.
  if (st.installed) return;
  engine::Input::SetDiversion(this);
  engine::Engine::current().AddFrameHook(this);
  st.installed = true;
  Refresh();
}

void ReplayPlayer::OnDisable() {
  State& st = *m_State;
  if (!st.installed) return;
  if (st.phase == Phase::Paused) engine::AudioListener::setPause(st.audioWasPaused);
  // The diversion is cleared only while it is still this player, so one set by someone else since
  // then stays in place.
  if (engine::Input::diversion() == this) engine::Input::SetDiversion(nullptr);
  // The engine may already be gone when the scene is torn down, hence the lookup that allows for
  // null.
  if (engine::Engine* e = engine::Engine::currentOrNull()) e->RemoveFrameHook(this);
  st.installed = false;
}

void ReplayPlayer::OnDestroy() {
  // The run was played on a stand-in record: the player's own comes back.
  PlayerData::EndStandIn();
}

void ReplayPlayer::ApplyFrame(int32_t width, int32_t height) {
  State& st = *m_State;
  // The factors stay 1 when the sizes agree or the screen takes the recorded size, and positions
  // then pass through unchanged.
  float sx = 1.0f, sy = 1.0f;
  if (followRecordedScreen) {
    if (engine::Screen::width() != width || engine::Screen::height() != height) engine::Screen::SetSize(width, height);
  } else if (engine::Screen::width() != width || engine::Screen::height() != height) {
    // Current size over recorded size: in a window 960 wide, a run recorded at 1920 gives 0.5, and
    // a touch at x 800 lands at 400.
    sx = static_cast<float>(engine::Screen::width()) / static_cast<float>(width);
    sy = static_cast<float>(engine::Screen::height()) / static_cast<float>(height);
  }
  for (InputEvent& e : st.events) {
    switch (e.kind) {
      case InputEvent::Kind::TouchDown:
      case InputEvent::Kind::TouchMove:
      case InputEvent::Kind::TouchUp:
      case InputEvent::Kind::MousePosition:
        // Only events that carry a screen position are scaled; keys, axes and the rest keep their
        // values.
        e.value.x *= sx;
        e.value.y *= sy;
        break;
      default: break;
    }
    engine::Input::Apply(e);
  }
}

float ReplayPlayer::FrameStart(float deltaTime) {
  State& st = *m_State;
  switch (st.phase) {
    case Phase::Waiting:
      return deltaTime;
    case Phase::Left:
      if (st.goAgain) {
        // Cleared before the call, so the callback runs once even if more frames start before the
        // scene goes.
        st.goAgain = false;
        if (again) again();
      } else if (!st.goTo.empty()) {
        engine::SceneManager::LoadScene(st.goTo);
        st.goTo.clear();
      }
      return deltaTime;
    case Phase::Launching: {
      // The run was begun in the last frame; it is set up in this one, which starts with
      // the clock and the input as the recorded run's first frame did.
      const GameState* g = gameState.get();
      // An unchanged count means the switch to the run did not happen. Playing on would feed
      // recorded input to whatever state is on top.
      if (!g || g->runsBegun() == st.runsBefore) {
        Fail("The replay's run did not start.");
        return -1.0f;
      }
      const Replay::Start& s = st.replay.start;
      engine::Engine::TimeState& t = engine::Engine::current().time();
      t.time = s.clock.time;
      t.unscaledTime = s.clock.unscaledTime;
      t.fixedTime = s.clock.fixedTime;
      t.realtime = s.clock.realtime;
      t.accumulator = s.clock.accumulator;
      t.timeScale = s.clock.timeScale;
      if (followRecordedScreen) engine::Screen::SetSize(s.screenWidth, s.screenHeight);
      engine::Input::RestoreSnapshot(s.input);
      st.phase = Phase::Playing;
      Refresh();
      // The first recorded frame belongs to this same engine frame, so it is read now, against the
      // clock just restored.
      [[fallthrough]];
    }
    case Phase::Playing: {
      // A frame is read once and kept across the engine frames that hold it; reading again on each
      // call would skip recorded frames.
      if (!st.pending) {
        if (!st.cursor || !st.cursor->Next(st.pendingDelta, st.pendingWidth, st.pendingHeight, st.events)) {
          st.phase = Phase::Ended;
          Compare();
          Refresh();
          return -1.0f;
        }
        st.pending = true;
      }
      if (realTime) {
        // A frame comes once its time has passed (a little early rather than late).
        st.realAhead += deltaTime;
        // With a step of 0.0167 and engine frames of 0.010, the first call has 0.010 + 0.004 and
        // holds; the second has 0.020, plays, and carries 0.0033 over to the next frame.
        if (st.realAhead + 0.004 < st.pendingDelta) return -1.0f;
        st.realAhead -= st.pendingDelta;
        // A slow screen cannot catch up by running frames twice: what is behind is let go.
        if (st.realAhead > 0.25) st.realAhead = 0.25;
      }
      st.pending = false;
      ApplyFrame(st.pendingWidth, st.pendingHeight);
      st.played += st.pendingDelta;
      RefreshProgress();
      return st.pendingDelta;
    }
    // Time spent here is not added to realAhead, so a long pause leaves no backlog to rush through
    // on resuming.
    case Phase::Paused:
    case Phase::Ended:
    case Phase::Failed:
      return -1.0f;
  }
  return deltaTime;
}

void ReplayPlayer::OnInputEvent(const InputEvent& e) {
  State& st = *m_State;
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Key: {
      if (!e.down) return;
      const auto key = static_cast<engine::KeyCode>(e.code);
      if (key == engine::KeyCode::Escape || key == engine::KeyCode::JoystickButton1) {
        Leave();
      } else if (key == engine::KeyCode::P || key == engine::KeyCode::Space || key == engine::KeyCode::Return ||
                 key == engine::KeyCode::JoystickButton0 || key == engine::KeyCode::JoystickButton7) {
        // There is nothing left to pause, so the pause keys serve as a way out.
        if (st.phase == Phase::Ended || st.phase == Phase::Failed)
          Leave();
        else
          TogglePause();
      }
      return;
    }
    case K::TouchUp:
      // The left mouse button arrives as a finger too: this is its click.
      if (!PressAt(e.position()) && (st.phase == Phase::Playing || st.phase == Phase::Paused)) TogglePause();
      return;
    case K::ApplicationFocus:
      // Losing focus pauses, but getting it back does not resume: that is left to the viewer.
      if (!e.down) Pause();
      return;
    case K::ApplicationPause:
      if (e.down) Pause();
      return;
    default: return;
  }
}
