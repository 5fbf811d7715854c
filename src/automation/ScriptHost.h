#pragma once
// What a UI script runs on: the program that owns the engine and its backend (alley-sim
// headless or in a window, or a test). The script runner feeds engine::Input between frames
// as a backend does and asks the host to run each frame.

#include <optional>
#include <string>

namespace automation {

class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // Runs one frame with the input fed so far. False when the run cannot go on (the game
  // quit, the frames allowed are spent, output failed); stopReason() says why.
  virtual bool Frame() = 0;
  virtual std::string stopReason() const = 0;
  // Seconds of frame clock per frame (the fixed frame time).
  virtual double frameSeconds() const = 0;

  // The name of the screen state on top of the scene's state stack; nullopt when the scene
  // has none.
  virtual std::optional<std::string> topState() const = 0;

  // Whether frames are drawn into a window that shot() can read.
  virtual bool hasWindow() const { return false; }
  // Draws one more frame and writes it as a PNG to `path`; empty on success, else why not.
  // Called only when hasWindow().
  virtual std::string Shot(const std::string& path) {
    (void)path;
    return "no window";
  }
};

}  // namespace automation
