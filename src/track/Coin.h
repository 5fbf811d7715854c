#pragma once
// Marker on collectible templates (layer 8): the ordinary fishbone and the premium item.
// The collision handler reads `isPremium` to decide how the object is collected and
// disposed of: ordinary fishbones go back to the run's pool, premium items are released.

#include <memory>

#include "platform/core/Behaviour.h"
#include "track/Pooler.h"

class Coin final : public engine::Behaviour {
  ENGINE_COMPONENT(Coin)
 public:
  // The run's fishbone pool, replaced at every fresh run start; null before the first run of
  // the current engine (the pool is the engine's: a new engine starts without one).
  static Pooler* coinPool();
  static void SetCoinPool(std::unique_ptr<Pooler> pool);

  bool isPremium = false;  // true on the premium collectible
};
