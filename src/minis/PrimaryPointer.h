#pragma once
// The primary pointer of the mini-scenes: the mouse with its left button, or the first
// finger on a touch screen. A touch screen sends no mouse events, so every scene that
// follows "the pointer" reads it here and plays the same with a mouse and with a finger.
//
// Positions are screen pixels from the lower-left corner (engine::Input's frame). With no
// finger down the position is the mouse's (a hovering mouse aims). A touch screen reports
// no mouse: a behaviour that follows the pointer keeps the last finger's place with a
// PointerTrack.

#include "platform/core/Math.h"

class PrimaryPointer {
 public:
  // The pointer's screen position this frame.
  static engine::Vector2 position();
  // The primary button (left mouse button or a finger) is down this frame.
  static bool held();
  // The primary button went down this frame, away from the on-screen buttons and panels (a
  // press on a button belongs to the button).
  static bool pressedThisFrame();
  // The pointer is over a user-interface element that catches presses.
  static bool overUi();
  // Pointer movement this frame as the "Mouse X" / "Mouse Y" axes read it (pixels × 0.1):
  // the mouse's, or the first finger's when a finger (not the mouse acting as one) is down.
  static float axisX();
  static float axisY();
  // The world point under the pointer as the main camera sees it, at depth 0 (for the
  // orthographic cameras of the 2D scenes: the point in the camera's plane). False, with
  // `out` untouched, when there is no main camera.
  static bool WorldPoint(engine::Vector3& out);
  // The same for a screen point of one's own (a PointerTrack's).
  static bool WorldPointAt(engine::Vector2 screen, engine::Vector3& out);
  // A finger of a touch screen is down (the mouse's own stand-in finger does not count).
  static bool fingerDown();
  // The position is a finger's this frame (one down, or lifting this frame).
  static bool fromFinger();
};
