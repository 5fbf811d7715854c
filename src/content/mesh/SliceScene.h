#pragma once
// "SliceScene": a kitchen table of fruit (convex UV ellipsoids, tagged "Slicable") under a
// sword that follows the pointer. A click or tap chops down (the trigger "OverheadSwing"),
// a right click or a second finger slashes sideways ("SideSwing"); the blade cuts what it
// meets in two, at most once a second, and the pieces fall and tumble and can be cut again.
// The fruit bowl keeps five whole fruits on the table and bounds the pile of pieces.

#include "platform/core/Math.h"

class FruitBowl;
class Slicer;

class SliceScene {
 public:
  static constexpr const char* kSceneName = "SliceScene";
  static constexpr float kTableTop = 0.9f;  // world units above the floor

  struct Parts {
    Slicer* blade = nullptr;
    FruitBowl* bowl = nullptr;
  };
  static Parts Build();
  static void BuildScene() { Build(); }
};
