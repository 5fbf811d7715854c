#pragma once
// The run screen: the canvas the run state shows during a run, with its counters (fishbones,
// premium, score, multiplier, distance), the three hearts, the countdown digit, the held
// power-up control, the power-up timer area, the pause button and menu, the second-chance
// popup, the popup of a track that cannot be built, and the tutorial prompts and lesson
// counter. Build() makes it in the scene being
// built, fills the run state's screen fields and binds the buttons to its operations.
//
// Laid out to fit a canvas 720 units wide: the canvas scales as a 1280 x 720 reference
// screen halfway between fitting the width and the height, which makes a portrait phone
// (or the 540 x 960 window) 720 x 1280 units and a landscape one 1280 x 720.

class CharacterInputController;
class GameState;

class RunScreen {
 public:
  // `state` and `controller` never null.
  static void Build(GameState* state, CharacterInputController* controller);
};
