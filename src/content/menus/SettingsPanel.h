#pragma once
// The settings popup over the loadout, and its delete-progress confirmation, on a canvas of
// their own above the loadout's screen (hidden until opened):
//   SETTINGS
//   Master / Music / Effects   "-" [slider] "+"  75%
//   Reduced motion  [Off]      Larger text  [Off]
//   where the save and the screenshots are
//   "Delete progress"  "Website"  "Close"
// The confirmation asks "Delete all your progress?" with "Keep my progress" (highlighted
// first, so a stray Return keeps it) and "Delete". Sized to fit a portrait phone (720 canvas
// units wide) and a landscape window (720 tall).

#include "platform/audio/AudioMixer.h"

class SettingPopup;

class SettingsPanel {
 public:
  static constexpr int kSortingOrder = 55;  // above the loadout's screen, below the shop
  static constexpr const char* kWebsite = "https://www.example.com/alley-runner";

  // `mixer` may be null. Returns the popup (its object hidden).
  static SettingPopup* Build(engine::AudioMixerPtr mixer);
};
