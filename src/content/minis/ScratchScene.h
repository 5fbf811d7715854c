#pragma once
// "ScratchScene": a scratch card and a drawing board. The card (draw) hides a picture under
// a silver layer that a coin following the pointer (mousepos) rubs off; the board takes
// dots (paintGA, a new colour each time "Dots" is chosen) and a pen's line of ink (drag).
// The tool row chooses what the pointer does; "New card" starts the scene again with a
// fresh card. Side by side on a landscape screen, one above the other on a portrait one.

class ScratchScene {
 public:
  static constexpr const char* kSceneName = "ScratchScene";
  static constexpr const char* kCaption = "Scratch card";
  static constexpr int kCardWidth = 512, kCardHeight = 320;  // pixels
  static constexpr float kPixelsPerUnit = 80;
  static constexpr int kBrush = 22;  // pixels

  static void Build();
};
