#pragma once
// The loadout's screen and its stage. Build() makes both in the scene being built, fills
// the loadout state's fields and binds the controls to its operations:
//   the stage   a camera of its own that sees only the "UI" render layer, the stand where
//               the turning model goes, the theme's sky and ground; far from the track and
//               shown only while the loadout is
//   the screen  back to the title, the balances, the character and accessory selectors,
//               the theme and power-up selectors, the challenge line, "Run!", and the
//               "Missions" (with a badge of the complete ones), "Leaderboard", "Challenges",
//               "Shop" and "Settings" buttons; the leaderboard, missions and challenges
//               panels; the tutorial's cover over everything but "Run!"
// The groups stand in a column under the model on a portrait screen and in two columns
// beside it on a landscape one (OrientationLayout).

class LoadoutState;

class LoadoutScreen {
 public:
  static constexpr const char* kTitleScene = "Title";  // where "Back" and Escape go
  static constexpr float kSprintLength = 500.0f;        // metres of the limited-length run

  // `state` never null.
  static void Build(LoadoutState* state);
};
