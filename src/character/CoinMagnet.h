#pragma once
// The fishbone magnet: while it runs, every frame it catches the ordinary fishbones inside a
// box around the character's body (20 units to each side, so every lane, but only 1 unit
// ahead, behind, above and below) and hands them to the body, which pulls them in. Premium
// items are never caught. The track carries fishbones through that thin slice, so a whole
// line is caught as the character runs along it.

#include <array>
#include <cstdint>
#include <string>

#include "character/Consumable.h"
#include "platform/core/Fresh.h"
#include "platform/core/Math.h"

namespace engine {
class Collider;
}  // namespace engine

class CoinMagnet final : public Consumable {
  ENGINE_COMPONENT(CoinMagnet)
 public:
  // Half-size of the catching box: across the track, up, along the track.
  static inline const engine::Vector3 k_HalfExtentsBox{20.0f, 1.0f, 1.0f};
  static constexpr int32_t k_LayerMask = 1 << 8;  // the collectibles only
  static constexpr int32_t k_MaxCatch = 20;       // colliders read per frame

  ConsumableType GetConsumableType() const override { return ConsumableType::COIN_MAG; }
  std::string GetConsumableName() const override { return "Magnet"; }
  int GetPrice() const override { return 750; }
  int GetPremiumCost() const override { return 0; }

  // The clock, then this frame's catch.
  void Tick(CharacterInputController* c) override;
  // Makes room under the controller for what it catches, then the base activation.
  engine::Task Started(CharacterInputController* c) override;

  // The overlap query's results, reused every frame; only the first 20 found are caught in a
  // frame (the rest can be caught in the next ones while they are still inside the box).
  engine::Fresh<std::array<engine::Collider*, k_MaxCatch>> returnColls;
};
