#pragma once
// The snake scenes, each a build-list entry (builders below, preparation from SnakeContent):
//   "SnakeScene"       the snake game (Player): eat apples, mind the walls and the body,
//                      three lives, then back to "MenuScene"
//   "SnakeTailScene"   three heads running straight across the ground (SnakeTail), bodies
//                      following by the catch-up ripple; a button adds a part to each
//   "PathSnakeScene"   a long snake steered by the player (moverotation) whose body
//                      follows the path the head took; the view follows the head
//   "BreadcrumbScene"  a leader the player moves freely, followed through breadcrumbs
//                      (snake)
// Every one runs at a fixed 60 frames per second (the object "FrameRate": vsync and
// reloadobj), goes back to "MenuScene" on Escape or its "Menu" button, and shows a line of
// how to play.

class Player;

class SnakeScenes {
 public:
  static constexpr const char* kGameScene = "SnakeScene";
  static constexpr const char* kTailScene = "SnakeTailScene";
  static constexpr const char* kPathScene = "PathSnakeScene";
  static constexpr const char* kBreadcrumbScene = "BreadcrumbScene";

  // Authored values of the game.
  static constexpr float kSpeed = 0.07f;          // world units per frame: 4.2 per second at 60
  static constexpr float kBonesDistance = 0.44f;  // world units
  static constexpr float kWallInside = 6.0f;      // the walls' inner faces, from the centre
  static constexpr int kStartParts = 3;

  // Builds the game and returns its head (for tools and tests).
  static Player* BuildGame();
  static void BuildGameScene() { BuildGame(); }
  static void BuildTailScene();
  static void BuildPathScene();
  static void BuildBreadcrumbScene();
};
