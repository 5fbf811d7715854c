#pragma once
// The JSON summary alley-sim prints on standard output at the end: the scene, the frames and
// the frame figures; started in the runner scene also the run's score, distance, fishbones,
// premium, lives lost and what the character met (pickups, power-ups used, hits, the death).

#include <string>

namespace sim {

class Simulation;

// `runner`: the run's fields too. `extra`: more fields, each with its leading comma.
void PrintSummary(const Simulation& sim, bool runner, const std::string& extra = std::string());

}  // namespace sim
