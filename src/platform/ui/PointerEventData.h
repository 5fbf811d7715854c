#pragma once
// What a pointer event tells its handler. Positions are screen pixels with the origin at the
// bottom left, as engine::Input reports them. The object pointers are valid for the call.

#include "platform/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = -1;          // -1 the mouse, else the touch's fingerId
  Vector2 position{0, 0};      // where the pointer is now
  Vector2 delta{0, 0};         // pixels moved since the last frame
  Vector2 pressPosition{0, 0}; // where it went down
  Vector2 scrollDelta{0, 0};   // mouse wheel, for scroll handlers
  bool dragging = false;
  bool eligibleForClick = false;
  // A handler of the potential-drag moment may clear this so that dragging starts at the
  // first movement (sliders do), instead of after the drag threshold.
  bool useDragThreshold = true;
  GameObject* pointerEnter = nullptr;  // top-most object under the pointer; may be null
  GameObject* pointerPress = nullptr;  // object that took the press; may be null
  GameObject* pointerDrag = nullptr;   // object that takes the drag; may be null
};

}  // namespace engine
