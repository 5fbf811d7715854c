#pragma once
// Physics layers 0 to 31 by name, and masks of them. Every game object sits on one layer
// (GameObject::layer()); a mask has bit n set for layer n. The names are project settings
// shared by every scene of an engine; content may rename a layer at start-up with
// SetLayerName. A new engine starts with the default names.
//
// Default names: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI",
// 8 "Collectable", 9 "Obstacle", 10 "PowerUp" (the runner's pickups, obstacles and
// power-ups); the others are unnamed.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;

  int value = 0;

  LayerMask() = default;
  LayerMask(int mask) : value(mask) {}
  operator int() const { return value; }

  // The layer with this name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty for an unnamed layer or an index outside 0..31.
  static const std::string& LayerToName(int layer);
  // Mask of the named layers; names no layer carries add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }

  // Renames a layer (an empty name clears it). An index outside 0..31 is refused with an
  // error line.
  static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
