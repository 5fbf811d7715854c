#pragma once
// The title scene "Title", the first of the build list: the game's name, "Play" (the
// start button: records the first start, then the runner scene "main"), "Snake" (the snake
// game through the "Loading" scene), "All scenes" (the scene menu "MenuScene") and "Quit".
// Keys: arrows or the d-pad choose, Return, Space or A press, Escape quits. Left alone for
// ten seconds it shows its demo run ("Demo").

class TitleScene {
 public:
  static constexpr const char* kSceneName = "Title";
  static void Build();
};
