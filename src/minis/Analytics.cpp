#include "minis/Analytics.h"

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace {
// The record of one engine.
struct AnalyticsRecord final : engine::EngineSystem {
  bool initialized = false;
};
AnalyticsRecord& Record() { return engine::Engine::current().System<AnalyticsRecord>(); }
}  // namespace

bool Analytics::isInitialized() { return Record().initialized; }

void Analytics::Initialize() {
  if (Record().initialized) return;
  Record().initialized = true;
  engine::Debug::Log("Analytics: initialised (offline: no events are sent).");
}
