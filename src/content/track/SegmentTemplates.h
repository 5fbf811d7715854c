#pragma once
// The track's segment templates, built from simple shapes: a road three lanes wide with
// lane lines, kerbs and a row of buildings (or market stalls) on each side, a path of
// evenly spaced points down the middle of the road, and obstacle slots with their
// candidates. Each template is registered in the catalog under its name.
//
// A segment is straight, or a bend that shifts the road sideways by `sideShift` over its
// length and ends facing the way it started (so long runs keep heading along +z, which the
// removal of passed segments measures along). Its first path point sits on the segment's
// origin, as mirroring about that origin requires. The road's top is at y = 0; its volume is
// on the layer "Road" (kRoadLayer), not the obstacle layer, so the collectible line's lane
// test (obstacle volumes around points on the road) sees only obstacles; the blob shadow,
// whose ray looks for the obstacle layer, lies at ground level where no obstacle is below.

#include <string>
#include <vector>

class SegmentTemplates {
 public:
  // Night and NightMarket are the night street's: dark walls, every window lit.
  enum class Look { Alley, Market, Tutorial, Night, NightMarket };

  struct Layout {
    std::string name;
    float length = 20.0f;     // along the path, world units
    float sideShift = 0.0f;   // sideways shift of a bend (0: straight), world units
    std::vector<float> slots;           // obstacle positions, fractions of the path
    std::vector<std::string> obstacles; // candidate templates (catalog keys)
    Look look = Look::Alley;
  };

  static constexpr float kPointSpacing = 2.5f;  // world units between path points
  static constexpr int kRoadLayer = 11;         // named "Road" by TrackContent::Register
  static constexpr float kRoadWidth = 3.4f;

  // Builds the template of `layout` and registers it (again) in the catalog.
  static void Register(const Layout& layout);
};
