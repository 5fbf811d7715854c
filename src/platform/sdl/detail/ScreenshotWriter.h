#pragma once
// F12 screenshots: reads the frame just drawn (the back buffer, before it is presented) and
// writes it as a PNG (stb_image_write) into the persistent data folder.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/ScreenshotWriter.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ScreenshotWriter {
 public:
  // Reads width x height pixels of the current framebuffer, top row first (as images are
  // stored), RGBA8.
  static void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba);
  // Writes a PNG of RGBA8 pixels (top row first); false with a log line on failure.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
  // Reads the framebuffer and writes "screenshot-<date>-<time>.png" (a counter is added when
  // the name exists) into `folder`; logs and returns the path, or "" on failure.
  static std::string Capture(const std::string& folder, int width, int height);
};

}  // namespace engine
