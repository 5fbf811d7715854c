#include "progress/MultiplierMission.h"

std::string MultiplierMission::GetMissionDesc() const { return "Reach a x" + AsInteger(max) + " multiplier"; }
