#pragma once
// The game's icon, drawn from its own pictures and colours: the alley seen down its three
// lanes towards an orange dusk, with a fishbone over it, on a rounded night-blue tile. Any
// size, as straight (not premultiplied) RGBA8 pixels, top row first; outside the tile's
// rounded corners the pixels are clear.

#include <cstdint>
#include <vector>

class AppIcon {
 public:
  // `size` x `size` pixels (1 to 4096; anything else gives no pixels).
  static std::vector<uint8_t> Paint(int size);
};
