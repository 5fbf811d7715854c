#pragma once
// A 2D image in RGBA8, kept on the CPU and uploaded by the window backend.
//
// Pixels are stored row by row from the bottom row (y = 0) up, as texture coordinates run:
// pixel (x, y) sits at index y * width + x. Writes change the CPU copy only; Apply() bumps
// `version()` so the backend re-uploads the texture before it next draws with it. Reads
// always see the CPU copy, so a write is visible to GetPixel at once.
//
// The texture keeps the box of pixels written since the backend last took it, so a canvas
// painted a brush at a time sends only the brush's box, not the whole image. Writes through
// SetPixel(s) grow the box by what they touch; Fill, the whole-image SetPixels and the
// writable rawData() mark every pixel.
//
// Held through std::shared_ptr (TexturePtr): materials and sprites share one image.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/render/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture2D : public Asset {
 public:
  // A width x height texture, every pixel opaque white. Sizes below 1 become 1 (an empty
  // texture would leave every read out of range).
  Texture2D(int width, int height, std::string name = "Texture2D");
  static std::shared_ptr<Texture2D> Create(int width, int height, std::string name = "Texture2D") {
    return std::make_shared<Texture2D>(width, height, std::move(name));
  }

  int width() const { return m_Width; }
  int height() const { return m_Height; }

  // Out-of-range coordinates follow `wrapMode` (repeat, clamp to the edge, or mirror), as a
  // sampler would, so painting code near the border never reads outside the image.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Out-of-range writes are ignored.
  void SetPixel(int x, int y, const Color& c);
  void SetPixel32(int x, int y, Color32 c);

  // All pixels, bottom row first.
  std::vector<Color> GetPixels() const;
  void GetPixels(std::vector<Color>& out) const;  // reuses out's capacity
  // Whole image: `colors` must hold width * height entries, else the call logs an error and
  // changes nothing.
  void SetPixels(std::span<const Color> colors);
  // A block at (x, y); `colors` holds blockWidth * blockHeight entries, row by row. Parts of
  // the block outside the image are skipped.
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  // Raw access for the backend and for bulk painting; call Apply() after writing. The
  // writable one marks every pixel changed (it cannot know which will be).
  Color32* rawData() {
    TouchAll();
    return m_Pixels.data();
  }
  const Color32* rawData() const { return m_Pixels.data(); }

  // Fills every pixel.
  void Fill(const Color& c);
  // Changes the size; the content becomes opaque white.
  void Reinitialize(int width, int height);

  // Marks the CPU copy for upload. The backend compares version() with what it uploaded.
  void Apply() { ++m_Version; }
  uint32_t version() const { return m_Version; }

  // A box of pixels: columns x .. x + width - 1, rows y .. y + height - 1.
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Region&) const = default;
  };
  // What an uploader holding `uploadedVersion` must send to be up to date: the box written
  // since it last took the pixels (empty when nothing was), or the whole image when its copy
  // is older than that (or it has none, version 0).
  Region ChangedSince(uint32_t uploadedVersion) const;
  // The uploader has sent the current pixels: the changed box starts empty from here.
  void MarkUploaded() const;

  FilterMode filterMode = FilterMode::Bilinear;
  // Smaller copies (mip levels) are made on upload: Bilinear then reads the nearest level,
  // Trilinear (which always has them) blends the two nearest.
  bool mipChain = false;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

 private:
  int WrapCoord(int v, int size) const;
  // Grows the changed box by columns x0 .. x1 - 1 and rows y0 .. y1 - 1 (already clipped).
  void Touch(int x0, int y0, int x1, int y1) {
    if (m_Changed.x1 <= m_Changed.x0 || m_Changed.y1 <= m_Changed.y0) {
      m_Changed = Box{x0, y0, x1, y1};
      return;
    }
    m_Changed.x0 = std::min(m_Changed.x0, x0);
    m_Changed.y0 = std::min(m_Changed.y0, y0);
    m_Changed.x1 = std::max(m_Changed.x1, x1);
    m_Changed.y1 = std::max(m_Changed.y1, y1);
  }
  void TouchAll() { Touch(0, 0, m_Width, m_Height); }
  int m_Width = 1;
  int m_Height = 1;
  std::vector<Color32> m_Pixels;
  uint32_t m_Version = 1;  // starts at 1 so a backend that has uploaded nothing (0) uploads
  // Bookkeeping for the uploader, not part of the image: changed from a const texture too.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // empty while x1 <= x0
  };
  mutable Box m_Changed;
  mutable uint32_t m_ChangedFrom = 0;  // the version the box counts from (0: from nothing)
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
