/*
 * Holds the run to one life by checking on each tick, so a life gained midway goes too.
 */
#include "flow/SingleLifeRun.h"

#include "character/CharacterInputController.h"
#include "flow/GameState.h"
#include "track/TrackManager.h"

void SingleLifeRun::OnRunTick(GameState* state) {
  TrackManager* tm = state->trackManager.get();
  CharacterInputController* c = CharacterInputController::Of(tm);
  // Zero is left alone, so a death stands.
  if (c && c->currentLife() > 1) c->setCurrentLife(1);
}

bool SingleLifeRun::OnRunEnd(GameState* state) {
  state->QuitToLoadout();
  return false;
}
