#include "minis/SocialNetwork.h"

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace {
// The record of one engine.
struct SocialRecord final : engine::EngineSystem {
  bool initialized = false;
  int activations = 0;
};
SocialRecord& Record() { return engine::Engine::current().System<SocialRecord>(); }
}  // namespace

bool SocialNetwork::IsInitialized() { return Record().initialized; }

void SocialNetwork::Init() {
  if (Record().initialized) return;
  Record().initialized = true;
  engine::Debug::Log("Social network: initialised (offline: nothing leaves the device).");
}

void SocialNetwork::ActivateApp() {
  if (Record().initialized) ++Record().activations;
}

int SocialNetwork::activationCount() { return Record().activations; }
