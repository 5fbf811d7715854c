#pragma once
// The run screen: the canvas the run state shows during a run, with its counters (fishbones,
// premium, score, multiplier, distance), the three hearts, the countdown digit, the held
// power-up control, the power-up timer area, the pause button and menu, the second-chance
// popup and the tutorial prompts and lesson counter. Build() makes it in the scene being
// built, fills the run state's screen fields and binds the buttons to its operations.
//
// Laid out for a 1280 x 720 reference screen (scaled to the real one, halfway between
// fitting the width and the height).

class CharacterInputController;
class GameState;

class RunScreen {
 public:
  // `state` and `controller` never null.
  static void Build(GameState* state, CharacterInputController* controller);
};
