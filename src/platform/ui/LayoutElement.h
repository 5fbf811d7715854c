#pragma once
// Overrides what layout groups and size fitters read of an object: its preferred size on
// each axis (a negative value keeps the measured one), or leaving it out of its parent's
// layout altogether.

#include "platform/ui/UIBehaviour.h"

namespace engine {

class LayoutElement final : public UIBehaviour {
  ENGINE_COMPONENT(LayoutElement)
 public:
  LayoutElement() = default;
  LayoutElement(const LayoutElement& o) = default;

  bool ignoreLayout = false;
  float preferredWidth = -1;   // canvas units; < 0 unset
  float preferredHeight = -1;  // canvas units; < 0 unset
};

}  // namespace engine
