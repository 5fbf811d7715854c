#pragma once
// A 2D image in RGBA8, kept on the CPU and uploaded by the window backend.
//
// Pixels are stored row by row from the bottom row (y = 0) up, as texture coordinates run:
// pixel (x, y) sits at index y * width + x. Writes change the CPU copy only; Apply() bumps
// `version()` so the backend re-uploads the texture before it next draws with it. Reads
// always see the CPU copy, so a write is visible to GetPixel at once.
//
// Held through std::shared_ptr (TexturePtr): materials and sprites share one image.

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
  // Bilinear read at texture coordinates u, v in [0, 1] (wrapped by `wrapMode`).
  Color GetPixelBilinear(float u, float v) const;

  // All pixels, bottom row first.
  std::vector<Color> GetPixels() const;
  void GetPixels(std::vector<Color>& out) const;  // reuses out's capacity
  // A block of blockWidth x blockHeight pixels at (x, y); the block is clipped to the image.
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  // Whole image: `colors` must hold width * height entries, else the call logs an error and
  // changes nothing.
  void SetPixels(std::span<const Color> colors);
  // A block at (x, y); `colors` holds blockWidth * blockHeight entries, row by row. Parts of
  // the block outside the image are skipped.
  void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
  const std::vector<Color32>& GetPixels32() const { return m_Pixels; }
  void SetPixels32(std::span<const Color32> colors);
  // Raw access for the backend and for bulk painting; call Apply() after writing.
  Color32* rawData() { return m_Pixels.data(); }
  const Color32* rawData() const { return m_Pixels.data(); }

  // Fills every pixel.
  void Fill(const Color& c);
  // Changes the size; the content becomes opaque white.
  void Reinitialize(int width, int height);

  // Marks the CPU copy for upload. The backend compares version() with what it uploaded.
  void Apply() { ++m_Version; }
  uint32_t version() const { return m_Version; }

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

 private:
  int WrapCoord(int v, int size) const;
  int m_Width = 1;
  int m_Height = 1;
  std::vector<Color32> m_Pixels;
  uint32_t m_Version = 1;  // starts at 1 so a backend that has uploaded nothing (0) uploads
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
