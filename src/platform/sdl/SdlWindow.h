#pragma once
// The game window and its OpenGL ES 3.0 context (through EGL, on the desktop too, so the
// desktop takes the path a phone takes).
//
// The window is resizable and high-DPI aware; sizes given in window points, the drawable
// (what GL renders into and what engine::Screen reports) in pixels. Fullscreen is the
// desktop-size kind (no video mode change). The swap interval follows
// engine::Application::vSyncCount: 0 = off, 1 = adaptive where the driver offers it, else
// every vertical blank, n = every n-th blank.
//
// SDL_Init(VIDEO) must have run (SdlBackend does it, after setting the EGL hint).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/WindowPlacement.h"

struct SDL_Window;

namespace engine {

struct SdlWindowOptions {
  std::string title = "Alley Runner";
  int width = 540;    // window points; portrait 9:16 by default
  int height = 960;
  bool hidden = false;
  bool fullscreen = false;
  bool maximized = false;
  // The top-left corner on the desktop, in points; centred when not placed.
  bool placed = false;
  int x = 0, y = 0;
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and the GL ES 3.0 context; false with error() set when either fails.
  bool Open(const SdlWindowOptions& options);
  void Close();
  bool isOpen() const { return m_Context != nullptr; }
  const std::string& error() const { return m_Error; }

  // Re-reads the drawable size (after a resize or a DPI change) into engine::Screen.
  void RefreshDrawableSize();
  int drawableWidth() const { return m_DrawableW; }
  int drawableHeight() const { return m_DrawableH; }
  // Window size in points (mouse coordinates come in these).
  int windowWidth() const { return m_WindowW; }
  int windowHeight() const { return m_WindowH; }

  // The window's picture in the title bar and the task switcher: `size` x `size` straight
  // RGBA8 pixels, top row first. (Wayland takes the icon from the desktop entry instead.)
  void SetIcon(int size, const std::vector<uint8_t>& rgba);

  // Where the plain window is and how big (as full screen and maximized return to it), and
  // whether it is full screen or maximized now. NotePlacement takes the plain window's size
  // and place after the window was moved or resized (the backend calls it on those events).
  WindowPlacement placement() const;
  void NotePlacement();

  void ToggleFullscreen();
  bool isFullscreen() const;
  // A drawable of `width` x `height` pixels in a window (or full screen at the desktop's
  // size), as Screen::SetResolution asks.
  void SetResolution(int width, int height, bool fullscreen);

  // Applies a vSyncCount (see above); remembers it so a repeat is free. Returns the interval
  // SDL accepted (-1 adaptive).
  int ApplyVSync(int vSyncCount);
  int swapInterval() const { return m_SwapInterval; }

  void Swap();
  SDL_Window* sdl() const { return m_Window; }
  // The GL strings, for the start-up log line.
  std::string Describe() const;

 private:
  SDL_Window* m_Window = nullptr;
  void* m_Context = nullptr;  // SDL_GLContext
  std::string m_Error;
  int m_DrawableW = 0, m_DrawableH = 0;
  int m_WindowW = 0, m_WindowH = 0;
  WindowPlacement m_Plain;  // the plain window's size and place, as last seen
  int m_AppliedVSync = -100;  // nothing applied yet
  int m_SwapInterval = 0;
};

}  // namespace engine
