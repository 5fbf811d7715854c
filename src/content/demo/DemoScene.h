#pragma once
// The window demo shown until the runner takes its place: a character (a capsule-like
// stack of shapes) runs down an endless bent street of ten segments with fishbones
// spinning along three lanes, under a sky with fog. The player changes lane with the
// arrow keys, A/D, a swipe, a mouse drag, a gamepad or a click on the left/right half of
// the screen; Space, a swipe up or the "Jump" button jumps; B blinks the character as
// after a hit. Every lane change, jump and fishbone plays a synthesized sound; fishbones
// burst into particles when collected. A score label and an immediate-mode help line sit
// on top.

class DemoScene {
 public:
  // The scene's name in the build list.
  static constexpr const char* kName = "Demo";
  // Builds the scene into the scene being loaded.
  static void Build();
};
