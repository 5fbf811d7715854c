#pragma once
// Something a canvas draws: a rectangle of colour, a picture or text. Its RectTransform
// gives where. A graphic is also what pointer hit-testing sees: with raycastTarget set it
// catches presses over its rectangle (even where it is transparent) and hides whatever lies
// under it; with raycastTarget cleared presses go through it.
//
// The drawn colour is `color` times the tint a selectable widget sets for its state
// (CrossFadeColor), so game code may set `color` freely.

#include "platform/render/Color.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class Graphic : public UIBehaviour {
 public:
  Graphic() = default;
  Graphic(const Graphic& o) = default;

  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Sets the state tint at once (transitions here do not fade).
  void CrossFadeColor(const Color& tint) { m_Tint = tint; }
  const Color& transitionTint() const { return m_Tint; }
  Color drawColor() const { return color * m_Tint; }

  enum class Kind { Image, Text };
  virtual Kind kind() const = 0;

 private:
  Color m_Tint{1, 1, 1, 1};
};

}  // namespace engine
