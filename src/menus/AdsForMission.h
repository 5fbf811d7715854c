#pragma once
// The add-mission slot of the missions panel, in a slot no mission takes. Its advert button
// and text hide whenever the slot is shown (no advert is ever offered); what the slot
// offers is its own button, which adds a mission of a random kind while fewer missions are
// held than the panel has slots, and builds the panel again.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class MissionUI;

class AdsForMission final : public engine::Behaviour {
  ENGINE_COMPONENT(AdsForMission)
 public:
  engine::Handle<MissionUI> missionUI;  // written by the panel when it builds the slot
  engine::Handle<engine::Text> newMissionText;
  engine::Handle<engine::Button> adsButton;
  engine::Handle<engine::Button> addMissionButton;  // bound to AddNewMission by the layout
  std::string adsPlacementId = "rewardedVideo";     // not read: no adverts
  bool adsRewarded = true;                          // not read: no adverts

  void OnEnable() override;
  void ShowAds() {}
  // A random mission joins the list (when a slot is free), the progress is saved, and the
  // panel is built again.
  void AddNewMission();
};
