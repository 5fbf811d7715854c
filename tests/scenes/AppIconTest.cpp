// The game's icon at the sizes the desktop asks for: one RGBA pixel per point of the square,
// clear outside the tile's rounded corners, opaque across the tile, with the fishbone's
// colour in its upper half; sizes out of range give no pixels.

#include <gtest/gtest.h>

#include <cstdlib>

#include "content/menus/AppIcon.h"
#include "content/runner/RunScreenArt.h"

namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel At(const std::vector<uint8_t>& rgba, int size, int x, int y) {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(AppIcon, IsARoundedOpaqueTileWithTheFishboneAtEverySize) {
  const engine::Color32 bone = RunScreenArt::kFishbone;
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> rgba = AppIcon::Paint(size);
    ASSERT_EQ(rgba.size(), static_cast<size_t>(size) * size * 4);
    const int last = size - 1;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) EXPECT_EQ(At(rgba, size, x, y).a, 0);
    for (auto [x, y] : {std::pair{size / 2, size / 2}, {size / 2, last * 9 / 10}, {size / 8, size / 2}})
      EXPECT_EQ(At(rgba, size, x, y).a, 255) << x << "," << y;
    bool fishbone = false;
    for (int y = 0; y < size / 2 && !fishbone; ++y)
      for (int x = 0; x < size && !fishbone; ++x) {
        const Pixel p = At(rgba, size, x, y);
        fishbone = std::abs(p.r - bone.r) < 8 && std::abs(p.g - bone.g) < 8 && std::abs(p.b - bone.b) < 8;
      }
    EXPECT_TRUE(fishbone);
  }
  EXPECT_TRUE(AppIcon::Paint(0).empty());
  EXPECT_TRUE(AppIcon::Paint(5000).empty());
}

}  // namespace
