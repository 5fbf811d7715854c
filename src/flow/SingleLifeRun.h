#pragma once
// A run with a single life: any life above one (the starting lives, an extra life) is cut
// back to one on the next tick. Ends in the loadout.

#include "flow/Modifier.h"

class SingleLifeRun : public Modifier {
 public:
  void OnRunTick(GameState* state) override;
  bool OnRunEnd(GameState* state) override;
};
