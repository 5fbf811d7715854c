#pragma once
// The themes' icons for the loadout and the shop, drawn into small textures once per
// process: the day street (a sun over rooftops on blue) and the night street (a moon and
// stars over lit windows on deep blue).

#include "platform/render/Sprite.h"

class ThemeArt {
 public:
  static engine::SpritePtr Day();
  static engine::SpritePtr Night();
};
