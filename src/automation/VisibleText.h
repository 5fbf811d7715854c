#pragma once
// A text the player can see on the last drawn frame: a UI text label (also a field's text
// or placeholder) or an immediate-mode label, with where it shows and what a tap on it does.

#include <string>

#include "platform/core/Object.h"
#include "platform/render/Rect.h"

namespace automation {

struct VisibleText {
  std::string text;
  // The part of the label's rectangle that shows: inside the screen and inside any scroll
  // list's view; screen pixels with the origin at the bottom left (as engine::Input).
  engine::Rect rect;
  // A tap on it presses a button or other selectable (the nearest one at or above the label).
  bool button = false;
  bool interactable = false;  // that selectable takes presses now
  bool field = false;         // that selectable is a text field
  engine::ObjectId target;    // the selectable's object; invalid when not a button
  // The visible part of the selectable's rectangle (button texts only): a tap goes to its
  // centre.
  engine::Rect targetRect;
};

}  // namespace automation
