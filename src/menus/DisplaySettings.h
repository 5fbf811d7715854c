#pragma once
// The player's display settings beyond the save: reduced motion (no world bending, no
// flashing: an invincible character keeps a steady tint) and larger text. They live in the
// small file "settings.json" in the settings folder (Application::configPath: on the desktop
// $XDG_CONFIG_HOME/alley-runner, else beside "save.bin"), so the save's layout never changes:
//   {"version": 1, "reducedMotion": false, "largeText": false}
// Written whole and atomically, as the save is (a temporary file renamed over the old one).
// A missing file gives the defaults. A file with faults is reported in one warning and kept
// aside as "settings.json.damaged-N" (never lost), while every good value in it still
// applies; the good values are then written back, so the faults are reported once. Faults
// are: not JSON, not a JSON object, a value of the wrong kind (that setting keeps its
// default), a version that is not a whole number from 1, and a key this game does not know
// (a flipped letter in a name would otherwise reset that setting without a word) -- except
// in a file of a newer version, whose keys this game cannot know. A link at the file's place
// is followed only as the save's is (SaveFile::Resolve); any other link is renamed itself to
// "settings.json.link-N" and the defaults are used.
//
// Load reads the file of the settings folder and puts the settings in force (Apply);
// the game does so once at start-up, and the settings popup changes and saves them.

#include <string>
#include <string_view>
#include <vector>

class DisplaySettings {
 public:
  static constexpr const char* k_FileName = "settings.json";
  static constexpr int k_Version = 1;
  static constexpr float k_LargeTextScale = 1.2f;  // every label's size with larger text

  bool reducedMotion = false;
  bool largeText = false;

  // The settings in force in the current engine (the defaults before the first Load).
  static DisplaySettings& current();
  // What Load found wrong, one entry per fault (empty for a good or missing file), and
  // the name the file was kept under ("" when it was not kept aside).
  struct LoadOutcome {
    std::vector<std::string> faults;
    std::string keptAs;
  };
  // Reads the file into current() and applies it.
  static LoadOutcome Load();
  // Writes current() to the file; false (and an error line) when that fails: the old file
  // stays as it was.
  static bool Save();
  // Puts current() in force: the world benders' and the character's reduced motion, and the
  // size of the text of the running engine's UI.
  static void Apply();
  // The file's full path in the settings folder.
  static std::string Path();

  // The file's text, and back: `out` takes every good value of `text`, and the defaults for
  // the rest; the faults found come back, one entry each (none for a good file).
  std::string ToText() const;
  static std::vector<std::string> Parse(std::string_view text, DisplaySettings& out);

  bool operator==(const DisplaySettings&) const = default;
};
