#pragma once
// A wearable accessory of a character, on its own child object of the character's model.
// The shop records an owned one as "<characterName>:<accessoryName>".

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

class CharacterAccessories final : public engine::Component {
  ENGINE_COMPONENT(CharacterAccessories)
 public:
  std::string accessoryName;
  int32_t cost = 0;         // fishbones
  int32_t premiumCost = 0;  // premium currency
  engine::SpritePtr accessoryIcon;
};
