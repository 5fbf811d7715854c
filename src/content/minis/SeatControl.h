#pragma once
// The carousel's seat: "Let go" hands the seat to the detacher (detachchild), which takes
// it off the arm, and to the converter (convertGtoT), which exposes where it is; "Catch"
// hangs it back on the arm where it was. The status line tells where the seat is.

#include "minis/convertGtoT.h"
#include "minis/detachchild.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

class SeatControl final : public engine::Behaviour {
  ENGINE_COMPONENT(SeatControl)
 public:
  engine::Handle<engine::GameObject> seat;
  engine::Handle<engine::Transform> arm;
  engine::Handle<detachchild> detacher;
  engine::Handle<convertGtoT> converter;
  engine::Handle<engine::Text> status;
  engine::Vector3 seatOnArm{0, 0, 0};  // the seat's place on the arm

  void LetGo();
  void Catch();
  void Update() override;
  // Leaving the station hangs a free seat back on the arm: it is no object of the others.
  void OnDisable() override;

 private:
  engine::Fresh<bool> m_Free;
  engine::Fresh<int> m_Shown;  // the shown position in tenths, packed; 0 before the first
};
