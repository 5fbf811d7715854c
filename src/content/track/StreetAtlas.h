#pragma once
// The street's one texture: every painted surface of the alley (walls, windows, doors, shop
// fronts, awnings, paving, props, the far skyline, the lamps' glow) and the shop signs with
// our own invented names, painted in code once per process. One texture means one material
// for a whole piece of street, so a segment draws in a call or two.
//
// Layout (1024 x 1024): the lower half is a grid of 8 x 4 tiles of 128 pixels (Tile); the
// upper half holds 32 signs of 256 x 64 (Sign(i), day plates in the even slots, the same name
// lit for the night in the odd ones). Tiles keep a 4-pixel margin of their own colour so
// their mip levels do not take their neighbours' colours.
//
// Wall-like tiles (brick, plaster, shutter, door, paving, wood, metal) are painted in light
// neutral tones: the builder tints them with vertex colours (the palette) and bakes shade into
// the same colours. Tiles that carry their own colours (windows, shop windows, awnings, signs)
// are drawn with white vertex colours.

#include <string_view>

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

class StreetAtlas {
 public:
  enum class Tile {
    Brick, Plaster, Window, WindowLit, WindowDark, Door, ShopWindow, ShopWindowLit,
    Shutter, AwningRed, AwningGreen, AwningBlue, AwningGold, Paving, Asphalt, White,
    WindowShutters, Stone, Grate, Skyline, SkylineLit, Puddle, Glow, Wood,
    Metal, Leaves, Kerb, Drain, Count
  };
  static constexpr int kSignCount = 16;  // names; each has a day and a night slot
  static constexpr int kSize = 1024;

  // The texture (made on the first call, then shared).
  static engine::TexturePtr Texture();
  // The uv box of a tile, inset by half a texel: min (x, y) and max (z, w).
  static engine::Vector4 Uv(Tile t);
  // The uv box of sign `index` (0 .. kSignCount - 1, wrapped), lit for the night or not.
  static engine::Vector4 SignUv(int index, bool night);
  // The materials of a street's fronts, in the order of StreetBuilder::Result::mesh's
  // sub-meshes (lit, glowing, light pools, plain lit, plain glowing), shared.
  static const std::vector<engine::MaterialPtr>& Materials();
  // The materials of StreetBuilder::Stage's mesh (the fronts' and the ground's), shared.
  static const std::vector<engine::MaterialPtr>& StageMaterials();
  // The ground's material (plain lit vertex colours), shared.
  static const engine::MaterialPtr& GroundMaterial();
  // The invented shop name on sign `index`.
  static std::string_view SignName(int index);
};
