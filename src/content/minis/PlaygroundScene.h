#pragma once
// "PlaygroundScene": the small behaviours, one station at a time (the tab row at the
// bottom chooses):
//   Chase     a kite follows the pointer (drag) within a band of sky (clamp); a bird chases
//             it (distbyspeed) and the status line tells how far and how long
//   Wheel     a drag across the screen turns the wheel (rotate); a wave of dots (sinemovimento)
//             runs with it
//   Tilt      tilting (or the arrow keys) rolls a marble (Accelerometer) and flies a ship
//             (Spaceship)
//   Words     a word lights the lamps of the colours it names (stringcompare)
//   Switches  the crate's volume and look go off and on (enablecom), the carousel's seat is
//             let go (detachchild, convertGtoT), the window is resized (test); the status line
//             tells what the set-up steps did (fb, ga)
//   Hop       the jump relay (jump) makes the balls hop after the pad a drag moves
// The frame-time display (FPSDisplay) sits in the top-left corner throughout.

class PlaygroundScene {
 public:
  static constexpr const char* kSceneName = "PlaygroundScene";
  static constexpr const char* kCaption = "Small behaviours";

  static void Build();
};
