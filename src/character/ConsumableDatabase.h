#pragma once
// The power-up registry: a data asset listing one template per kind (`consumbales`), and the
// process-wide map from kind to template that Load builds once.

#include <map>
#include <memory>
#include <vector>

#include "character/Consumable.h"
#include "platform/assets/Asset.h"
#include "platform/core/Handle.h"

class ConsumableDatabase : public engine::Asset {
 public:
  ConsumableDatabase() = default;
  explicit ConsumableDatabase(std::string assetName) : engine::Asset(std::move(assetName)) {}

  // One template per kind, authored. A kind listed twice keeps its first template.
  std::vector<engine::Handle<Consumable>> consumbales;

  // Builds the process-wide map from `consumbales`, unless it exists already.
  void Load();
  // The template registered for `type`; null when the kind is not registered or Load has
  // not run.
  static Consumable* GetConsumbale(ConsumableType type);

  // Tests only: forgets the map, so the next Load builds it again.
  static void Reset();

 private:
  static std::unique_ptr<std::map<ConsumableType, engine::Handle<Consumable>>> _consumablesDict;
};
