#pragma once
// Immediate-mode drawing, called from OnGUI. GUI rectangles are in pixels with the origin
// at the TOP LEFT of the screen and y growing downwards (unlike engine::Input and the
// canvases, whose origin is the bottom left). Each call records a label into the frame's
// list (UiSystem::guiLabels()), which the window backend draws over the canvases; the list
// is emptied at the start of the next frame's UI pass, keeping its memory.

#include <string_view>

#include "platform/render/Rect.h"
#include "platform/ui/GUIStyle.h"

namespace engine {

class GUI {
 public:
  static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
  static void Label(const Rect& position, std::string_view text);
};

}  // namespace engine
