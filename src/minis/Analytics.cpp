/*
 * Keeps one process-wide flag, so repeated Initialize calls log nothing more until Shutdown clears
 * it.
 */
#include "minis/Analytics.h"

#include "platform/app/Debug.h"

namespace {
bool g_Initialized = false;
}

bool Analytics::isInitialized() { return g_Initialized; }

void Analytics::Initialize() {
  if (g_Initialized) return;
  g_Initialized = true;
  engine::Debug::Log("Analytics: initialised (offline: no events are sent).");
}

void Analytics::Shutdown() { g_Initialized = false; }
