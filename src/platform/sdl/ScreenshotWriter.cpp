/*
 * Turns the frame in the current GL framebuffer into a PNG file. Capture picks a free file name,
 * ReadFramebuffer copies the pixels and turns them upright, and WritePng encodes them in memory
 * before it opens the file. Nothing is kept between calls: the picture travels in one vector, four
 * bytes a pixel with no gaps between rows. The GL context must be current on the calling thread.
 */
#include "platform/sdl/ScreenshotWriter.h"

#include <GLES3/gl3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

// The stb header is third-party code: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/app/Debug.h"

namespace engine {

void ScreenshotWriter::ReadFramebuffer(int w, int h, std::vector<uint8_t>& rgba) {
  const size_t row = static_cast<size_t>(w) * 4;
  rgba.resize(row * static_cast<size_t>(h));
  // Context state that other code may have changed. At 8, a 3-pixel row of 12 bytes would be
  // padded to 16 and a picture of several rows would overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom-up; images top-down.
  std::vector<uint8_t> tmp(row);
  // With h = 5 rows 0 and 4, then 1 and 3, change places; the middle row stays.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // The window's alpha is meaningless on screen; make the picture opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool ScreenshotWriter::WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                                std::string* error) {
  const auto fail = [&](const std::string& why) {
    Debug::LogError("Screenshot: could not write " + path + ": " + why);
    if (error) *error = why;
    return false;
  };
  // The encoder gets no buffer length, so a short vector must be refused here.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
    return fail("no pixels");
  // Encoded in memory first: stb's own file writer does not check its writes.
  std::vector<uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4)) return fail("the picture could not be encoded");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size() && std::fflush(f) == 0;
  // Kept now, because fclose may overwrite errno.
  int e = errno;
  // Closes even after a failed write; the earlier reason is then the one reported.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (!ok) return fail(std::strerror(e));
  return true;
}

std::string ScreenshotWriter::Capture(const std::string& folder, int w, int h) {
  std::error_code ec;
  std::string dir = folder.empty() ? std::string(".") : folder;
  // With ec this does not throw; a folder that could not be made shows up when WritePng opens the
  // file.
  std::filesystem::create_directories(dir, ec);
  char stamp[32];
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string path = dir + "/screenshot-" + stamp + ".png";
  // A second shot within the same second gets "-2", a third "-3".
  for (int n = 2; std::filesystem::exists(path, ec); ++n)
    path = dir + "/screenshot-" + stamp + "-" + std::to_string(n) + ".png";
  std::vector<uint8_t> rgba;
  ReadFramebuffer(w, h, rgba);
  if (!WritePng(path, w, h, rgba)) return "";
  Debug::Log("Screenshot saved: " + path);
  return path;
}

}  // namespace engine
