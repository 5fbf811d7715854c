#pragma once
// The plain switch the menu behaviours share: the scene of that name replaces the loaded
// ones at the end of the frame. `switchFrame` is the caller's memory of the frame it last
// switched in (frame count + 1; 0 none): a second call in that frame is ignored.
// Returns true when a switch was asked for.

#include <cstdint>
#include <string_view>

class SceneSwitch {
 public:
  static bool ByName(std::string_view name, int32_t& switchFrame);
};
