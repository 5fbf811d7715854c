#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Debug.h"

namespace engine {

Texture2D::Texture2D(int width, int height, std::string name) : Asset(std::move(name)) {
  Reinitialize(width, height);
}

void Texture2D::Reinitialize(int width, int height) {
  if (width < 1 || height < 1)
    Debug::LogWarning("A texture needs at least one pixel each way; using 1.", this);
  m_Width = std::max(1, width);
  m_Height = std::max(1, height);
  m_Pixels.assign(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height),
                  Color32(255, 255, 255, 255));
  // The old box is in the old size's coordinates and Touch only grows a box, so without this reset
  // a shrink from 64 to 16 pixels would leave a box reaching past the image.
  m_Changed = Box{};
  TouchAll();
  Apply();
}

Texture2D::Region Texture2D::ChangedSince(uint32_t uploadedVersion) const {
  // The box is enough only for a copy taken at m_ChangedFrom or later. With m_ChangedFrom = 5 and
  // m_Version = 7, a holder of 5 or 6 gets the box; a holder of 4 gets the whole image, as does
  // one with a number this texture has not reached.
  if (uploadedVersion == 0 || uploadedVersion < m_ChangedFrom || uploadedVersion > m_Version)
    return Region{0, 0, m_Width, m_Height};
  const Box& b = m_Changed;
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return Region{};
  return Region{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

// Call this after sending the pixels as they stand now, and after ChangedSince: the box is dropped
// even for writes that no Apply has followed yet.
void Texture2D::MarkUploaded() const {
  m_Changed = Box{};
  m_ChangedFrom = m_Version;
}

int Texture2D::WrapCoord(int v, int size) const {
  if (v >= 0 && v < size) return v;
  switch (wrapMode) {
    case TextureWrapMode::Clamp:
      return std::clamp(v, 0, size - 1);
    case TextureWrapMode::Mirror: {
      // One period is the image followed by its reflection. For size 4 the period is 8:
      // coordinates 4, 5, 6, 7 read 3, 2, 1, 0, and -1 becomes 7, which reads 0. The remainder
      // keeps the sign of v, hence the shift for negative values.
      const int period = size * 2;
      int m = v % period;
      if (m < 0) m += period;
      return m < size ? m : period - 1 - m;
    }
    case TextureWrapMode::Repeat:
    default: {
      int m = v % size;
      return m < 0 ? m + size : m;
    }
  }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  x = WrapCoord(x, m_Width);
  y = WrapCoord(y, m_Height);
  return m_Pixels[static_cast<size_t>(y) * m_Width + x];
}

Color Texture2D::GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
  m_Pixels[static_cast<size_t>(y) * m_Width + x] = c;
  Touch(x, y, x + 1, y + 1);
}

void Texture2D::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32(c)); }

void Texture2D::GetPixels(std::vector<Color>& out) const {
  out.resize(m_Pixels.size());
  for (size_t i = 0; i < m_Pixels.size(); ++i) out[i] = Color(m_Pixels[i]);
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out;
  GetPixels(out);
  return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  if (colors.size() != m_Pixels.size()) {
    Debug::LogError("SetPixels: " + std::to_string(colors.size()) + " colours given for a " +
                        std::to_string(m_Width) + "x" + std::to_string(m_Height) + " texture.",
                    this);
    return;
  }
  for (size_t i = 0; i < colors.size(); ++i) m_Pixels[i] = Color32(colors[i]);
  TouchAll();
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          std::span<const Color> colors) {
  // The sign tests are needed beside the count: -2 times -3 as size_t wraps round to 6, so six
  // colours would otherwise match.
  if (blockWidth < 0 || blockHeight < 0 ||
      colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
    Debug::LogError("SetPixels: the colour count does not match the block size.", this);
    return;
  }
  for (int j = 0; j < blockHeight; ++j) {
    const int ty = y + j;
    if (ty < 0 || ty >= m_Height) continue;
    for (int i = 0; i < blockWidth; ++i) {
      const int tx = x + i;
      if (tx < 0 || tx >= m_Width) continue;
      // The source index steps by the full blockWidth, since skipped pixels still have their
      // entries in colors.
      m_Pixels[static_cast<size_t>(ty) * m_Width + tx] =
          Color32(colors[static_cast<size_t>(j) * blockWidth + i]);
    }
  }
  const int x0 = std::clamp(x, 0, m_Width), x1 = std::clamp(x + blockWidth, 0, m_Width);
  const int y0 = std::clamp(y, 0, m_Height), y1 = std::clamp(y + blockHeight, 0, m_Height);
  // Touch must not get an empty box: it would stretch an existing one to the image's edge though
  // no pixel was written.
  if (x1 > x0 && y1 > y0) Touch(x0, y0, x1, y1);
}

void Texture2D::Fill(const Color& c) {
  std::fill(m_Pixels.begin(), m_Pixels.end(), Color32(c));
  TouchAll();
}

}  // namespace engine
