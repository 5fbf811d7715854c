#pragma once
// How an immediate-mode label is drawn.

#include "platform/render/Color.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

struct GUIStyle {
  int fontSize = 0;  // pixels; 0 or less draws at the default 12
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
};

}  // namespace engine
