#include "replay/RunRecorder.h"

// Sections: the instance; engine moments; the frame; the input; a run's start; a run's end.

#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "flow/LimitedLengthRun.h"
#include "flow/SeededRun.h"
#include "flow/SingleLifeRun.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "track/TrackManager.h"
#include "track/TrackSpawner.h"

using engine::Debug;
using engine::InputEvent;

engine::Handle<RunRecorder> RunRecorder::s_Instance;

namespace {

// Room kept for a run's frames when it begins: about twenty minutes of window play.
constexpr size_t kFrameBytesAhead = 512u << 10;

// The last run an engine recorded, for tools that read it once the scene is gone.
struct LastRun final : engine::EngineSystem {
  Replay replay;
  bool kept = false;
};
LastRun& Last() { return engine::Engine::current().System<LastRun>(); }

Replay::Clock ClockNow() {
  const engine::Engine::TimeState& t = engine::Engine::current().time();
  Replay::Clock c;
  c.time = t.time;
  c.unscaledTime = t.unscaledTime;
  c.fixedTime = t.fixedTime;
  c.realtime = t.realtime;
  c.accumulator = t.accumulator;
  c.timeScale = t.timeScale;
  return c;
}

}  // namespace

// ---- the instance ----

const Replay* RunRecorder::lastReplay() { return Last().kept ? &Last().replay : nullptr; }

std::string RunRecorder::PathOf(const char* name) const {
  if (folder.empty()) return Replay::PathOf(name);
  return folder + "/" + name;
}

// ---- engine moments ----

void RunRecorder::OnEnable() {
  s_Instance = this;
  State& st = *m_State;
  if (engine::Input::tap()) {
    Debug::LogWarning("Another recorder hears the input; this one records nothing.", this);
    return;
  }
  engine::Input::SetTap(this);
  engine::Engine::current().AddFrameHook(this);
  st.installed = true;
  if (GameState* g = gameState.get()) {
    engine::Handle<RunRecorder> self(this);
    g->onLeft = [self](AState* to) {
      if (RunRecorder* r = self.get()) r->RunLeft(to);
    };
  }
  // A run begun before this woke (a scene that starts on the run) is recorded too: it is
  // set up from the next frame on.
}

void RunRecorder::OnDisable() {
  State& st = *m_State;
  if (st.recording) End(false);
  if (GameState* g = gameState.get()) *g->onLeft = nullptr;
  if (st.installed) {
    if (engine::Input::tap() == this) engine::Input::SetTap(nullptr);
    if (engine::Engine* e = engine::Engine::currentOrNull()) e->RemoveFrameHook(this);
    st.installed = false;
  }
  if (s_Instance.get() == this) s_Instance.reset();
}

void RunRecorder::OnApplicationQuit() {
  if (m_State->recording) End(false);
}

bool RunRecorder::Finish() {
  if (!m_State->recording) return false;
  End(false);
  return true;
}

// ---- the frame ----

void RunRecorder::RunLeft(AState* to) {
  if (!m_State->recording) return;
  ClearFrame();  // what was fed after this frame began belongs to no frame of the run
  End(to && to->GetName() == "GameOver");
}

bool RunRecorder::RunIsOver() const {
  const GameState* g = gameState.get();
  const GameManager* m = GameManager::instance();
  return !g || !m || m->topState() != g || g->runsBegun() != m_State->runsSeen;
}

float RunRecorder::FrameStart(float deltaTime) {
  State& st = *m_State;
  if (st.recording) {
    if (RunIsOver()) {
      const GameManager* m = GameManager::instance();
      const AState* top = m ? m->topState() : nullptr;
      End(top && top->GetName() == "GameOver");
    } else {
      // The texts of the frame's events live in one buffer: point the events at them now.
      for (size_t i = 0; i < st.events.size(); ++i)
        st.events[i].text = std::string_view(st.texts).substr(st.textSpans[i].first, st.textSpans[i].second);
      if (!st.replay.AppendFrame(deltaTime, engine::Screen::width(), engine::Screen::height(), st.events)) {
        Debug::LogWarning("This run is longer than a replay can hold; it is no longer recorded.", this);
        st.recording = false;
      }
    }
    ClearFrame();
  }
  if (!st.recording) {
    const GameState* g = gameState.get();
    if (g && g->runsBegun() != st.runsSeen) {
      st.runsSeen = g->runsBegun();
      const GameManager* m = GameManager::instance();
      if (m && m->topState() == g && !PlayerData::standIn()) Begin(deltaTime);
    }
  }
  return deltaTime;
}

void RunRecorder::ClearFrame() {
  State& st = *m_State;
  st.events.clear();
  st.textSpans.clear();
  st.texts.clear();
}

// ---- the input ----

void RunRecorder::OnInputEvent(const InputEvent& e) {
  State& st = *m_State;
  if (!st.recording) return;
  using K = InputEvent::Kind;
  // A value that the next event of its kind replaces before any frame reads it is dropped:
  // a pointer or a stick moves many times between two frames.
  if (!st.events.empty()) {
    InputEvent& last = st.events.back();
    const auto& lastSpan = st.textSpans.back();
    const std::string_view lastText = std::string_view(st.texts).substr(lastSpan.first, lastSpan.second);
    bool replace = false;
    if (last.kind == e.kind) {
      switch (e.kind) {
        // The first position ever fed is where the mouse was, not a move: kept.
        case K::MousePosition: replace = st.mouseKnownBeforeLast; break;
        case K::TouchMove: replace = last.code == e.code; break;
        // A stick pushed past half way tells which device was used last: kept.
        case K::Axis: replace = lastText == e.text && !last.isPress(); break;
        case K::Acceleration: replace = true; break;
        default: break;
      }
    }
    if (replace) {
      st.texts.resize(lastSpan.first);
      st.events.pop_back();
      st.textSpans.pop_back();
    }
  }
  if (st.events.size() >= Replay::k_MaxEventsPerFrame) return;
  if (e.kind == K::MousePosition) {
    st.mouseKnownBeforeLast = st.mouseKnown;
    st.mouseKnown = true;
  }
  st.textSpans.emplace_back(static_cast<uint32_t>(st.texts.size()), static_cast<uint32_t>(e.text.size()));
  st.texts.append(e.text);
  st.events.push_back(e);
  st.events.back().text = {};
}

// ---- a run's start ----

void RunRecorder::Begin(float deltaTime) {
  State& st = *m_State;
  GameState* game = gameState.get();
  TrackManager* tm = trackManager.get();
  const CharacterInputController* runner = CharacterInputController::Of(tm);
  const PlayerData* pd = PlayerData::instance();
  if (!game || !tm || !runner || !pd) return;

  Replay& r = st.replay;
  r = Replay();
  r.Reserve(kFrameBytesAhead);
  Replay::Start& s = r.start;
  // The seed is chosen as the run is set up, later in this frame: it is taken at the end.
  s.invincible = tm->invincible;
  const TrackSpawner* spawner = tm->spawner();
  const TrackSpawner::CarryOver carried = spawner ? spawner->carryOver() : TrackSpawner::CarryOver{};
  s.powerupTimer = carried.timeSincePowerup;
  s.premiumTimer = carried.timeSinceLastPremium;
  s.previousSegment = carried.previousSegment;
  Replay::Loadout& l = s.loadout;
  if (pd->usedCharacter >= 0 && pd->usedCharacter < static_cast<int32_t>(pd->characters.size()))
    l.character = pd->characters[static_cast<size_t>(pd->usedCharacter)];
  l.accessory = pd->usedAccessory;
  if (pd->usedTheme >= 0 && pd->usedTheme < static_cast<int32_t>(pd->themes.size()))
    l.theme = pd->themes[static_cast<size_t>(pd->usedTheme)];
  if (const Consumable* held = runner->inventory.get()) l.powerup = held->GetConsumableType();
  const Modifier* mod = game->currentModifier.get();
  if (const auto* limited = dynamic_cast<const LimitedLengthRun*>(mod)) {
    l.modifier = Replay::ModifierKind::LimitedLength;
    l.modifierValue = limited->distance;
  } else if (const auto* seeded = dynamic_cast<const SeededRun*>(mod)) {
    l.modifier = Replay::ModifierKind::Seeded;
    l.modifierValue = static_cast<float>(seeded->seed());
  } else if (dynamic_cast<const SingleLifeRun*>(mod)) {
    l.modifier = Replay::ModifierKind::SingleLife;
  }
  l.tutorial = game->isTutorialRun();
  l.premium = pd->premium;
  s.screenWidth = engine::Screen::width();
  s.screenHeight = engine::Screen::height();
  // The run is set up in this frame, the one after it was begun in: the replay starts here.
  s.clock = ClockNow();
  s.clock.firstFrameDelta = deltaTime;
  engine::Input::TakeSnapshot(s.input);
  st.mouseKnown = st.mouseKnownBeforeLast = s.input.mouseKnown;
  st.recording = true;
  ClearFrame();
  // This frame's input is all in the snapshot: the first frame has no events.
  r.AppendFrame(deltaTime, s.screenWidth, s.screenHeight, {});
}

// ---- a run's end ----

void RunRecorder::End(bool finished) {
  State& st = *m_State;
  st.recording = false;
  Replay& r = st.replay;
  const TrackManager* tm = trackManager.get();
  const CharacterInputController* runner = CharacterInputController::Of(tm);
  if (tm) {
    r.start.seed = tm->runSeed();
    r.outcome.score = tm->score();
    r.outcome.distance = tm->worldDistance();
  }
  if (runner) {
    r.outcome.coins = runner->coins();
    r.outcome.premium = runner->premium();
    r.outcome.lives = runner->currentLife();
  }
  r.finished = finished && !r.start.loadout.tutorial;
  Last().replay = r;
  Last().kept = true;
  st.lastError.clear();

  std::string why;
  const std::string lastPath = PathOf(Replay::k_LastName);
  if (!r.Write(lastPath, why)) {
    st.lastError = why;
    Debug::LogWarning("The run could not be kept as a replay: " + why + ".", this);
    return;
  }
  if (!r.finished) return;
  const std::string bestPath = PathOf(Replay::k_BestName);
  Replay best;
  std::string unreadable;
  if (SaveFile::Exists(bestPath)) {
    if (!Replay::Read(bestPath, best, unreadable)) {
      Debug::LogWarning(unreadable + " This run takes its place.", this);
    } else if (best.finished && best.outcome.score >= r.outcome.score) {
      return;  // the best run stays
    }
  }
  if (!r.Write(bestPath, why)) {
    st.lastError = why;
    Debug::LogWarning("The best run could not be kept as a replay: " + why + ".", this);
  }
}
