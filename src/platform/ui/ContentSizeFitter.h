#pragma once
// Sizes its own rectangle to its content's preferred size on the chosen axes, each frame
// before its layout group places the children: a scrolling list's content grows with its
// rows this way. Keeps the anchors.

#include "platform/ui/UIBehaviour.h"

namespace engine {

class ContentSizeFitter final : public UIBehaviour {
  ENGINE_COMPONENT(ContentSizeFitter)
 public:
  enum class FitMode { Unconstrained, PreferredSize };

  ContentSizeFitter() = default;
  ContentSizeFitter(const ContentSizeFitter& o) = default;

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  bool fits(int axis) const { return (axis == 0 ? horizontalFit : verticalFit) == FitMode::PreferredSize; }
};

}  // namespace engine
