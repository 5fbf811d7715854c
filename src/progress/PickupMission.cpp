#include "progress/PickupMission.h"

std::string PickupMission::GetMissionDesc() const { return "Pickup " + AsFloatText(max) + " fishbones"; }
