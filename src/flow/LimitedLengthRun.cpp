#include "flow/LimitedLengthRun.h"

#include "character/CharacterInputController.h"
#include "flow/GameState.h"
#include "track/TrackManager.h"

void LimitedLengthRun::OnRunTick(GameState* state) {
  TrackManager* tm = state->trackManager.get();
  CharacterInputController* c = CharacterInputController::Of(tm);
  if (tm && c && tm->worldDistance() >= distance) c->setCurrentLife(0);
}

bool LimitedLengthRun::OnRunEnd(GameState* state) {
  state->QuitToLoadout();
  return false;
}
