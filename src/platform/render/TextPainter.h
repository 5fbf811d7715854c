#pragma once
// Paints lines of text into a Texture2D on the CPU, with the game's font: for lettering that
// belongs to a picture (shop signs, labels painted on things) rather than to the UI.
//
// The font is the UI's (DejaVu Sans, its bold cut when the system has it), read once by the
// painter's constructor. Without a readable font ok() is false and Paint draws nothing
// (logged once by the constructor).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Texture2D.h"

namespace engine {

class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool ok() const { return m_Ok; }
  // Paints `text` centred in the box of pixels (x, y, width, height) of `tex` (y from the
  // bottom row, as the texture stores it), as large as fits the box up to `maxPixels` tall,
  // blended over what is there: `fill` with an `outline` ring `outlinePixels` wide (every
  // pixel of the image may change: call Apply after). Returns
  // the height in pixels it used (0 when nothing was painted).
  float Paint(Texture2D& tex, int x, int y, int width, int height, std::string_view text, const Color& fill,
              const Color& outline, int outlinePixels, float maxPixels);
  // The same into raw pixels of an image `imageWidth` x `imageHeight` (rows bottom up), for
  // painters that share one image between threads (each its own boxes).
  float Paint(Color32* pixels, int imageWidth, int imageHeight, int x, int y, int width, int height,
              std::string_view text, const Color& fill, const Color& outline, int outlinePixels, float maxPixels);

 private:
  struct Impl;
  Impl* m_Impl = nullptr;
  bool m_Ok = false;
};

}  // namespace engine
