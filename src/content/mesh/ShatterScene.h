#pragma once
// "ShatterScene": a run down a long room of crates. The player (named "Player") stands at
// the start; the first tap, click or Space sets it running forward and every further one
// turns it between forward and left, so it zig-zags down the room, which runs diagonally
// between forward and left. A crate it touches shatters into 125 small cubes that are blown
// up and away (Explosion). Leaving the room's floor or reaching its far end ends the run.

class ShatterRoom;

class ShatterScene {
 public:
  static constexpr const char* kSceneName = "ShatterScene";
  static constexpr int kCrates = 18;

  struct Parts {
    ShatterRoom* room = nullptr;
  };
  static Parts Build();
  static void BuildScene() { Build(); }
};
