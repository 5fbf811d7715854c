#include "progress/SlidingMission.h"

std::string SlidingMission::GetMissionDesc() const { return "Slide for " + AsInteger(max) + "m"; }
