/*
 * Two process-wide variables stand for the whole SDK: Init opens the gate, ActivateApp counts
 * behind it, and Shutdown resets both.
 */
#include "minis/SocialNetwork.h"

#include "platform/app/Debug.h"

namespace {
bool g_Initialized = false;
int g_Activations = 0;
}  // namespace

bool SocialNetwork::IsInitialized() { return g_Initialized; }

void SocialNetwork::Init() {
  // The early return also keeps the log to one line per initialisation.
  if (g_Initialized) return;
  g_Initialized = true;
  engine::Debug::Log("Social network: initialised (offline: nothing leaves the device).");
}

void SocialNetwork::ActivateApp() {
  if (g_Initialized) ++g_Activations;
}

int SocialNetwork::activationCount() { return g_Activations; }

void SocialNetwork::Shutdown() {
  g_Initialized = false;
  g_Activations = 0;
}
