#pragma once
// The run screen's pictures, drawn into textures once per process: a heart (tinted white
// for a life left, black for one lost), a fishbone, a premium gem and a pause sign.

#include "platform/render/Sprite.h"

class RunScreenArt {
 public:
  static engine::SpritePtr Heart();
  static engine::SpritePtr Fishbone();
  static engine::SpritePtr Premium();
  static engine::SpritePtr PauseSign();
};
