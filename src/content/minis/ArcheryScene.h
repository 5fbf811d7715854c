#pragma once
// "ArcheryScene": a bow on a mound at the left of a meadow aims at the pointer and shows
// the arrow's flight as a row of dots; a click or tap shoots. Arrows turn along their
// flight and vanish on whatever they touch first: a target (a hit; it comes back at a new
// height), or the ground.

class ArcheryScene {
 public:
  static constexpr const char* kSceneName = "ArcheryScene";
  static constexpr const char* kCaption = "Bow and arrows";
  static constexpr float kLaunchSpeed = 13.0f;   // world units per second
  static constexpr int kPathDots = 22;
  static constexpr float kDotSpacing = 0.07f;    // seconds of flight between dots
  static constexpr int kTargets = 3;

  static void Build();
};
