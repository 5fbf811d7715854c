#pragma once
// F12 screenshots: reads the frame just drawn (the back buffer, before it is presented) and
// writes it as a PNG (stb_image_write) into the persistent data folder. Public: tools that
// drive a real window (alley-sim --window) write their shots with it too.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ScreenshotWriter {
 public:
  // Reads width x height pixels of the current framebuffer, top row first (as images are
  // stored), RGBA8.
  static void ReadFramebuffer(int width, int height, std::vector<uint8_t>& rgba);
  // Writes a PNG of RGBA8 pixels (top row first); false with a log line on failure (and the
  // reason in `error` when given). Every write is checked, so a full disk is a failure.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string* error = nullptr);
  // Reads the framebuffer and writes "screenshot-<date>-<time>.png" (a counter is added when
  // the name exists) into `folder`; logs and returns the path, or "" on failure.
  static std::string Capture(const std::string& folder, int width, int height);
};

}  // namespace engine
