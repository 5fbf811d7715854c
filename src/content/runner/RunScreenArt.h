#pragma once
// The run screen's pictures, drawn into textures once per process: a heart (tinted white
// for a life left, black for one lost), a fishbone, a premium gem, a pause sign, and the
// icons of the four power-ups (a magnet, "x2", a star, a heart with a plus), each in its
// pickup's colours.

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

class RunScreenArt {
 public:
  static engine::SpritePtr Heart();
  static engine::SpritePtr Fishbone();
  static engine::SpritePtr Premium();
  static engine::SpritePtr PauseSign();
  static engine::SpritePtr Magnet();      // a red horseshoe with silver tips
  static engine::SpritePtr Doubler();     // "x2" in lime green
  static engine::SpritePtr Star();        // a gold five-pointed star
  static engine::SpritePtr ExtraLife();   // a pink heart with a white plus

  // The fishbone's outline over [-1, 1]² (head to the right, symmetric about y = 0): true
  // inside. The sprite and the game's icon are drawn from it.
  static bool FishboneCovers(float x, float y);
  static constexpr engine::Color kFishbone{0.95f, 0.93f, 0.85f, 1.0f};
};
