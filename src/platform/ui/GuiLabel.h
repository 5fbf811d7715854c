#pragma once
// One immediate-mode label recorded this frame (GUI::Label).

#include <string>

#include "platform/render/Rect.h"
#include "platform/ui/GUIStyle.h"

namespace engine {

struct GuiLabel {
  Rect rect;        // as given: pixels, origin at the top left of the screen, y down
  Rect screenRect;  // the same rectangle with the origin at the bottom left, y up
  std::string text;
  GUIStyle style;   // fontSize resolved (never 0)
};

}  // namespace engine
