#pragma once
// The scene "Demo": the title's demo run. The runner scene's world with a run the autopilot
// plays on a stand-in record (nothing of the player's changes: no save, no high score), the
// title's name over it and a line saying how to play. Any input of the player, the end of
// the run or two minutes of it go back to the title (AttractMode). The title loads it after
// a few idle seconds.

#include "content/runner/RunnerScene.h"

class AttractMode;
class RunnerBot;

class AttractScene {
 public:
  static constexpr const char* kSceneName = "Demo";
  static constexpr const char* kCaption = "The title's demo run";
  static constexpr float kIdleSeconds = 10.0f;  // on the title before the demo starts

  struct Parts {
    RunnerScene::Parts runner;
    RunnerBot* bot = nullptr;
    AttractMode* attract = nullptr;
  };
  static Parts Build();
  static void BuildScene() { Build(); }
};
