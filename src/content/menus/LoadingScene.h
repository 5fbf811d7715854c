#pragma once
// The scene "Loading": nothing but a loading screen that loads the snake game by itself
// (loadingbar1, with the game's build index) as soon as it is entered. The title's "Snake"
// button comes here. Not listed in the scene menu. When the snake game is missing from the
// build list it says so, with a way back to the title.

class LoadingScene {
 public:
  static constexpr const char* kSceneName = "Loading";
  static void Build();
};
