#pragma once
// The player's display settings beyond the save: reduced motion (no world bending, no
// flashing: an invincible character keeps a steady tint) and larger text. They live in the
// small file "settings.json" in the settings folder (Application::configPath: on the desktop
// $XDG_CONFIG_HOME/alley-runner, else beside "save.bin"), so the save's layout never changes:
//   {"version": 1, "reducedMotion": false, "largeText": false}
// Written whole and atomically, as the save is (a temporary file renamed over the old one).
// A missing file gives the defaults; a damaged one (not JSON, not an object, a value of the
// wrong kind) gives the defaults with a warning and is kept aside as
// "settings.json.damaged-N", never lost. Fields it does not know are ignored.
//
// Load reads the file of the settings folder and puts the settings in force (Apply);
// the game does so once at start-up, and the settings popup changes and saves them.

#include <string>
#include <string_view>

class DisplaySettings {
 public:
  static constexpr const char* k_FileName = "settings.json";
  static constexpr int k_Version = 1;
  static constexpr float k_LargeTextScale = 1.2f;  // every label's size with larger text

  bool reducedMotion = false;
  bool largeText = false;

  // The settings in force in the current engine (the defaults before the first Load).
  static DisplaySettings& current();
  // Reads the file into current() and applies it.
  static void Load();
  // Writes current() to the file; false (and an error line) when that fails: the old file
  // stays as it was.
  static bool Save();
  // Puts current() in force: the world benders' and the character's reduced motion, and the
  // size of the text of the running engine's UI.
  static void Apply();
  // The file's full path in the settings folder.
  static std::string Path();

  // The file's text, and back: false with the reason for text that is not a good settings
  // file (`out` is left as it was).
  std::string ToText() const;
  static bool Parse(std::string_view text, DisplaySettings& out, std::string& why);

  bool operator==(const DisplaySettings&) const = default;
};
