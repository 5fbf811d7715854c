#pragma once
// The power-up registry: a data asset listing one template per kind (`consumbales`), and the
// engine-wide map from kind to template that Load builds once (an engine system: a new
// engine starts without it). The track spawner picks from the same list (as a
// PowerupCatalog).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "character/Consumable.h"
#include "platform/core/Handle.h"
#include "track/PowerupCatalog.h"

class ConsumableDatabase : public PowerupCatalog {
 public:
  ConsumableDatabase() = default;
  explicit ConsumableDatabase(std::string assetName) : PowerupCatalog(std::move(assetName)) {}

  // One template per kind, authored. A kind listed twice keeps its first template.
  std::vector<engine::Handle<Consumable>> consumbales;

  // Builds the engine-wide map from `consumbales`, unless it exists already.
  void Load();
  // The template registered for `type`; null when the kind is not registered or Load has
  // not run.
  static Consumable* GetConsumbale(ConsumableType type);

  // ---- PowerupCatalog: `consumbales` in order ----
  int32_t PowerupCount() const override { return static_cast<int32_t>(consumbales.size()); }
  engine::GameObject* PowerupTemplate(int32_t index) const override;
  bool PowerupCanBeSpawned(int32_t index) const override;

 private:
  using Map = std::map<ConsumableType, engine::Handle<Consumable>>;
  struct Registry;
  // The current engine's map; null before the first Load.
  static std::unique_ptr<Map>& consumablesDict();
};
