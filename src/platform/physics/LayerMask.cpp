#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
  std::array<std::string, LayerMask::kLayerCount> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  n[8] = "Collectable";
  n[9] = "Obstacle";
  n[10] = "PowerUp";
  return n;
}

// The names of one engine (an engine system: a new engine starts with the defaults).
struct LayerNames final : EngineSystem {
  std::array<std::string, LayerMask::kLayerCount> names = DefaultNames();
};

std::array<std::string, LayerMask::kLayerCount>& Names() { return Engine::current().System<LayerNames>().names; }

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  static const std::string kNone;
  if (layer < 0 || layer >= kLayerCount) return kNone;
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // The unsigned shift lets layer 31 set the top bit. With the default names, "Water" and "UI"
    // give 16 + 32 = 48.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Debug::LogError("SetLayerName: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
