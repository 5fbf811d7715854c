#include "progress/SingleRunMission.h"

std::string SingleRunMission::GetMissionDesc() const { return "Run " + AsInteger(max) + "m in a single run"; }
