#pragma once
// Where a behaviour that follows the pointer should look: the finger while one touches the
// screen, and after it lifts the place it left, until the mouse moves. A touch screen
// reports no mouse, so its mouse position stays where it was (a corner): following that the
// moment a finger lifts would throw the bow's aim, the kite or the coin into the corner.
// One per follower, kept in its run-time state.

#include "platform/core/Math.h"

class PointerTrack {
 public:
  // The screen point to follow this frame (call once a frame).
  engine::Vector2 Follow();

 private:
  engine::Vector2 m_Finger{0, 0};     // where the last finger was
  engine::Vector2 m_MouseThen{0, 0};  // the mouse position while it was there
  bool m_Holding = false;             // still at the finger's place
};
