#pragma once
// Pictures for the mini-scenes, drawn in code: sprites of discs and rectangles, the scratch
// card's two layers, the bow and the arrow, and blocky capital letters for writing on
// textures (A-Z, digits, "!", "?" and space; 5 x 7 cells).
//
// Every sprite is made fresh (the scratch card edits its own copy anyway); pixels per unit
// come with each call.

#include <string_view>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

class MiniArt {
 public:
  // A texture of `w` x `h` pixels filled with `c`.
  static engine::TexturePtr Blank(int w, int h, engine::Color c, const char* name);
  // A sprite over the whole of `tex`, pivot centred.
  static engine::SpritePtr SpriteOf(const engine::TexturePtr& tex, float pixelsPerUnit);

  // A soft-edged disc of `diameter` pixels (white: tint it with the renderer's colour).
  static engine::SpritePtr Disc(int diameter, float pixelsPerUnit);
  // A plain white rectangle.
  static engine::SpritePtr Block(int w, int h, float pixelsPerUnit);

  // The prize under the scratch layer and the scratch layer itself, both w x h.
  static engine::TexturePtr PrizePicture(int w, int h);
  static engine::TexturePtr ScratchLayer(int w, int h);
  // A coin for the pointer to scratch with (drawn in the UI).
  static engine::SpritePtr Coin(int diameter);

  // The bow seen from the side, shooting up (+y), the pivot on its string; and the arrow,
  // pointing along +x with its middle at the pivot.
  static engine::SpritePtr Bow(float pixelsPerUnit);
  static engine::SpritePtr Arrow(float pixelsPerUnit);
  // A round target: rings of red and white.
  static engine::SpritePtr Target(int diameter, float pixelsPerUnit);

  // A sky panorama (equirectangular: across is all the way round, up is from straight down
  // to straight up) with clouds along the horizon, so a turning sky shows that it turns.
  static engine::TexturePtr SkyPanorama(int w, int h);

  // Writes `text` in blocky capitals with its lower-left corner at (x, y), each cell `scale`
  // pixels, in `c` (blended by c's alpha). Letters it has no shape for are left blank.
  static void Write(engine::Texture2D& tex, std::string_view text, int x, int y, int scale, engine::Color c);
  // Width in pixels `text` takes at `scale`.
  static int TextWidth(std::string_view text, int scale);
  // A filled disc and a filled rectangle, blended by c's alpha; clipped to the texture.
  static void FillDisc(engine::Texture2D& tex, float cx, float cy, float r, engine::Color c);
  static void FillRect(engine::Texture2D& tex, int x, int y, int w, int h, engine::Color c);
};
