#pragma once
// The pictures a selectable widget shows on its target image in each state when its
// transition swaps sprites. A null entry shows the image's own sprite.

#include "platform/render/Sprite.h"

namespace engine {

struct SpriteState {
  SpritePtr highlightedSprite;
  SpritePtr pressedSprite;
  SpritePtr disabledSprite;
};

}  // namespace engine
