#pragma once
// The game's view of pointer routing (the work is done by UiSystem each frame).
//
// IsPointerOverGameObject: whether a pointer is over a UI raycast target, so that game
// input (swipes, taps in the world) can ignore presses meant for buttons. Without an id it
// asks about every touch on the screen, or the mouse when there is no touch; with an id it
// asks about that touch (its fingerId) or, for -1, the mouse.

#include "platform/core/Math.h"

namespace engine {

class GameObject;

class EventSystem {
 public:
  static bool IsPointerOverGameObject();
  static bool IsPointerOverGameObject(int pointerId);
  // The top-most raycast target's object at a screen point (pixels, bottom-left origin);
  // null when there is none.
  static GameObject* RaycastTop(const Vector2& screen);
};

}  // namespace engine
