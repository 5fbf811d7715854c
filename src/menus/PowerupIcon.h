#pragma once
// One timer icon per active power-up on the run screen: the power-up's picture and a slider
// showing the time it has left (full when it starts, empty when it ends). The run state
// makes one per active power-up, links it and destroys it when the power-up ends.

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

class Consumable;

class PowerupIcon final : public engine::Behaviour {
  ENGINE_COMPONENT(PowerupIcon)
 public:
  engine::Handle<Consumable> linkedConsumable;  // set by the run state; null once released
  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Slider> slider;  // range 0..1: the share of the time left

  void Start() override;
  void Update() override;
};
