#pragma once
// A run modifier: rule changes for one run, handed from the loadout to the run state. The run
// state calls it when the run starts (and again for a second chance), at the end of every
// tick of a loaded run, and two seconds after the death. The plain Modifier changes nothing
// and lets the normal end of run (second-chance popup, game-over screen) follow.

class GameState;

class Modifier {
 public:
  virtual ~Modifier() = default;
  // `state` is the run state; never null.
  virtual void OnRunStart(GameState* state) { (void)state; }
  virtual void OnRunTick(GameState* state) { (void)state; }
  // False when the modifier has taken the end of the run over (e.g. quit to the loadout).
  virtual bool OnRunEnd(GameState* state) {
    (void)state;
    return true;
  }
};
