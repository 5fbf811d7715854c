#pragma once
// The window's size, place and state as the player left it, kept between runs in a small
// file of the desktop's state folder ($XDG_STATE_HOME/alley-runner/window.json):
//   {"version": 1, "width": 540, "height": 960, "x": 120, "y": 80, "maximized": false,
//    "fullscreen": false}
// Sizes and places in window points; the size and place are those of the plain window (the
// one full screen or maximized returns to). "x" and "y" are left out where the desktop does
// not tell the place (Wayland). The file is written whole (a temporary file renamed over it);
// a missing or damaged one gives the defaults (a damaged one with a warning, and the next
// quit writes a good one: it holds nothing the player made).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WindowPlacement {
  static constexpr int k_Version = 1;
  static constexpr int k_MinSide = 160;  // points, as --size takes them
  static constexpr int k_MaxSide = 8192;

  int width = 0;  // 0: not known (the window's default size)
  int height = 0;
  bool hasPosition = false;
  int x = 0, y = 0;
  bool maximized = false;
  bool fullscreen = false;

  // A display's usable area, in the desktop's points.
  struct Area {
    int x = 0, y = 0, w = 0, h = 0;
  };
  // The placement made to fit the displays there are now: a size no larger than the largest
  // display, and a place only where at least a corner of the title bar (the top 48 x 48
  // points) is on a display; else no place (the window opens centred). With no displays
  // known, as it is.
  WindowPlacement FittedTo(const std::vector<Area>& displays) const;

  std::string ToText() const;
  // False with the reason for text that is not a good placement (`out` is left as it was).
  static bool Parse(std::string_view text, WindowPlacement& out, std::string& why);
  // The file at `path`: false when it is missing (`why` empty) or damaged (`why` says how).
  static bool Load(const std::string& path, WindowPlacement& out, std::string& why);
  // Writes the file whole; false with the reason.
  bool Save(const std::string& path, std::string& why) const;

  bool operator==(const WindowPlacement&) const = default;
};

}  // namespace engine
