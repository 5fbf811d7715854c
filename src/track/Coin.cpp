#include "track/Coin.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace {
// The fishbone pool of one engine.
struct CoinPool final : engine::EngineSystem {
  std::unique_ptr<Pooler> pool;
};
}  // namespace

Pooler* Coin::coinPool() {
  const engine::Engine* e = engine::Engine::currentOrNull();
  const CoinPool* held = e ? e->FindSystem<CoinPool>() : nullptr;
  return held ? held->pool.get() : nullptr;
}

void Coin::SetCoinPool(std::unique_ptr<Pooler> pool) {
  engine::Engine::current().System<CoinPool>().pool = std::move(pool);
}
