#pragma once
// The tints a selectable widget gives its target graphic in each state. The drawn colour is
// the graphic's own colour times the tint (times colorMultiplier), so a game that recolours
// a button keeps its colour through the transitions.

#include "platform/render/Color.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
};

}  // namespace engine
