#pragma once
// The obstacles of the track, built from simple shapes. Each template is registered in the
// catalog under its own object name (the obstacles' Spawn instantiates it by that name), on
// the obstacle layer (9) with a box volume the character's trigger meets, an audio source
// for its sounds and, where it topples when hit, a simple animation player whose default
// clip tips it over.
//
// Sizes, against the character's box (0.5 wide, standing 0.1..1.3 above the road, sliding
// 0.1..0.7) and a jump that peaks 1.4 up:
//   "Barricade"  SimpleBarricade: a striped barrier 0.9 wide and 1.0 tall in one lane;
//                change lanes (or jump it at the top of a jump)
//   "Hurdle"     AllLaneObstacle: a fence 0.55 tall across the road; jump it
//   "Overhead"   AllLaneObstacle: a shop sign hanging from 0.8 to 2.6 across the road on
//                two poles outside the lanes; slide under it
//   "Dumpster"   PatrollingObstacle: a wheeled bin 0.8 wide and 0.9 tall sweeping across
//                the lanes; dodge it or jump it
//   "Barrel"     Missile: a barrel 0.7 across rolling down one lane toward the character

#include <string>
#include <vector>

class ObstacleTemplates {
 public:
  static constexpr const char* kBarricade = "Barricade";
  static constexpr const char* kHurdle = "Hurdle";
  static constexpr const char* kOverhead = "Overhead";
  static constexpr const char* kDumpster = "Dumpster";
  static constexpr const char* kBarrel = "Barrel";

  // Builds the five templates and registers them (again) in the catalog.
  static void Register();
};
