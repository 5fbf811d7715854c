#pragma once
// The result screen. Build() makes it in the scene being built, fills the game-over state's
// fields and binds the buttons: the run's score with its distance and fishbones, the
// missions' progress, the small leaderboard (the whole top ten, the player's row slotted in
// with the name field), "Run again", "Loadout", "Leaderboard" and "Shop", and the full
// leaderboard and missions panels. A column on a portrait screen; two columns (the run on
// the left, the table and the buttons on the right) on a landscape one.

class GameOverState;

class GameOverScreen {
 public:
  static constexpr int kMiniRows = 10;  // the small table shows the whole top ten

  // `state` never null.
  static void Build(GameOverState* state);
};
