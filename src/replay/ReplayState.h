#pragma once
// The first state of a scene whose run is not the player's, named "Replay": it waits until
// the character and theme registries have loaded, then sets the run up as `start` says on
// the stand-in record (character and accessory, theme, premium owned, whether it is a
// tutorial run, the power-up carried) and on the track (its seed, its debug switch and
// what the last run left it), and switches to "Game". On the way out it hands the run
// state its modifier and puts the power-up into the character's inventory, as the loadout
// does. A ReplayPlayer, when there is one, hears first that the run begins (it gives the
// next frame the recorded clock and input); the title's demo has none and seeds its track
// from the clock.
//
// It refuses to set anything up on the player's own record: the scene must begin a stand-in
// (PlayerData::BeginStandIn) before its objects wake.

#include <memory>

#include "flow/AState.h"
#include "flow/Modifier.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "replay/Replay.h"

class GameState;
class ReplayPlayer;
class TrackManager;

class ReplayState final : public AState {
  ENGINE_COMPONENT(ReplayState)
 public:
  engine::Handle<TrackManager> trackManager;
  engine::Handle<ReplayPlayer> player;  // may be null: the run starts as soon as it can
  Replay::Start start;                  // what the run is set up with
  bool clockSeed = false;               // the track is seeded from the clock, not start.seed

  void Enter(AState* from) override;
  void Exit(AState* to) override;
  void Tick() override;
  std::string GetName() const override { return "Replay"; }

  bool prepared() const { return m_State->prepared; }
  // The modifier a run of `loadout` is played with.
  static std::shared_ptr<Modifier> ModifierFor(const Replay::Loadout& loadout);

 private:
  bool Prepare();
  struct State {
    bool prepared = false;
    bool refused = false;
  };
  engine::Fresh<State> m_State;
};
