#pragma once
// A playable character: its name (the registry key and the name saved in the player's
// owned list), prices and wearable accessories. The templates carrying it are registered
// in the catalog under their name and the label "characters".

#include <cstdint>
#include <string>
#include <vector>

#include "character/CharacterAccessories.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/render/Sprite.h"

namespace engine {
class Animator;
}  // namespace engine

class Character final : public engine::Behaviour {
  ENGINE_COMPONENT(Character)
 public:
  std::string characterName;
  int32_t cost = 0;         // fishbones
  int32_t premiumCost = 0;  // premium currency
  // The index here is the accessory index everywhere (PlayerData::usedAccessory).
  std::vector<engine::Handle<CharacterAccessories>> accessories;
  // The model's animation controller, driven by the runner; may be null.
  engine::Handle<engine::Animator> animator;
  engine::SpritePtr icon;             // portrait for menus
  engine::AudioClipPtr jumpSound;     // at each jump
  engine::AudioClipPtr hitSound;      // at each hit that leaves a life
  engine::AudioClipPtr deathSound;    // at the fatal hit

  // Shows the accessory at index `accessory` and hides the others; -1 or an index past the
  // end hides them all. Callers pass PlayerData::usedAccessory.
  void SetupAccesory(int accessory);
};
