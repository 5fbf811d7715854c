#pragma once
// The screen over every mini-scene, in the scene menu's look: a one-line hint along the
// bottom, a status line at the top (the scene keeps it up to date; empty until then), a
// "Menu" button in the top-right corner, a row of the scene's own buttons above the hint,
// and the back keys (Escape, a phone's back key, a gamepad's B or Back) that go to
// "MenuScene" as the button does.
//
// Canvas units: the canvas behaves as a 1280 x 720 screen matched half way between width
// and height (about 720 x 1280 on a portrait phone).

#include <functional>
#include <string>

#include "platform/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

class BackOnEscape;

class MiniSceneUi {
 public:
  static constexpr const char* kMenuScene = "MenuScene";

  struct Parts {
    engine::Transform* canvas = nullptr;
    engine::Text* status = nullptr;
    engine::Text* hint = nullptr;
    BackOnEscape* back = nullptr;
  };
  // `topDrop`: canvas units the status line and the "Menu" button keep clear of the top edge
  // (for a scene whose top-left corner shows something of its own, such as the frame-time
  // display).
  static Parts Build(const std::string& hint, float topDrop = 0);

  // The scene's buttons: `count` of them in a row above the hint, this one at `index`
  // (0 = leftmost); `row` 1 and 2 stack further rows above the first. Made under `parent`
  // (a rectangle covering the canvas) when given, else under the canvas.
  static engine::Button* RowButton(const Parts& ui, int index, int count, const std::string& caption,
                                   std::function<void()> onClick, int row = 0, engine::Transform* parent = nullptr);
  // A rectangle covering the canvas, to hold a group of widgets shown and hidden together.
  static engine::Transform* Group(const Parts& ui, const char* name);
  // Marks the button of a group that is chosen (its caption in the accent colour) and the
  // others not.
  static void Choose(engine::Button* chosen, engine::Button* other);
};
