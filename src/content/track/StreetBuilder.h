#pragma once
// Builds the look of one piece of street along a path: the road with its lane lines, kerbs
// and pavements, a row of building fronts on each side (walls of brick or plaster, framed
// windows, doors, shop fronts with awnings and signs, cornices, pipes, fire escapes, a far
// row of blocks for the skyline), props along the pavements (lamp posts, bins, crates,
// hydrants, planters, bollards, puddles) and cables across overhead, all in one StreetMesh.
//
// Everything is placed from a fixed hash of the piece's name and a variant number, never
// from the run's random generator: the same piece is always built the same way. Props keep
// off the road (nothing stands in a lane) and away from the road's volume.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

class StreetBuilder {
 public:
  enum class Look { Alley, Market, Tutorial, Night, NightMarket };

  struct Result {
    engine::MeshPtr mesh;    // fronts and props: lit, glowing, light-pool, plain lit, plain glowing sub-meshes
    engine::MeshPtr ground;  // the road and pavements, in plain colours (it takes the shadow)
    engine::MeshPtr shadow;  // simple boxes that throw the street's shadow
    // Where the street's lamps shine from (night looks), in the path's space.
    std::vector<engine::Vector3> lamps;
  };

  static constexpr float kRoadWidth = 3.4f;
  static constexpr float kKerbWidth = 0.3f;
  static constexpr float kPavementWidth = 1.6f;
  static constexpr float kKerbHeight = 0.16f;  // the pavement's top over the road
  // Distance from the road's middle to the building fronts.
  static constexpr float kFrontLine = kRoadWidth * 0.5f + kKerbWidth + kPavementWidth;

  // `path`: evenly spaced points down the middle of the road (at least two). Props and
  // lamps keep `clear` units away from the path's middle (a stage's spot; 0 for none).
  static Result Build(const std::string& name, int variant, Look look, const std::vector<engine::Vector3>& path,
                      float clear = 0.0f);
  // A short straight street across the view for a stage (the loadout's): its road along x
  // at z = `roadZ`, the far pavement round the origin kept clear; every layer but the
  // shadow's stand-ins in one mesh (lit, glowing, light pools, plain lit, plain glowing,
  // ground: the materials of StageMaterials()).
  static engine::MeshPtr Stage(const std::string& name, Look look, float roadZ);
  static bool IsNight(Look look) { return look == Look::Night || look == Look::NightMarket; }
};
