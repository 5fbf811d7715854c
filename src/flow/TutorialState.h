#pragma once
// The run state as a distinct class a scene may place for the tutorial. It adds nothing and
// answers the name "Game" like GameState, so a scene registers one of the two.

#include "flow/GameState.h"

class TutorialState final : public GameState {
  ENGINE_COMPONENT(TutorialState)
};
