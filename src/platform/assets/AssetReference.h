#pragma once
// A reference to a catalog entry: its key, and the asset's name for messages.

#include <string>

namespace engine {

struct AssetReference {
  std::string key;
  std::string name;  // shown in log lines; the key when empty
  AssetReference() = default;
  AssetReference(std::string k) : key(k), name(std::move(k)) {}
  AssetReference(std::string k, std::string n) : key(std::move(k)), name(std::move(n)) {}
  bool RuntimeKeyIsValid() const { return !key.empty(); }
  const std::string& displayName() const { return name.empty() ? key : name; }
};

}  // namespace engine
