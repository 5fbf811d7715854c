#include "progress/BarrierJumpMission.h"

std::string BarrierJumpMission::GetMissionDesc() const { return "Jump over " + AsInteger(max) + " barriers"; }
