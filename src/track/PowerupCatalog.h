#pragma once
// The power-ups the track spawner may place, as the track sees them: a list of templates,
// each with whether it may be placed on the track and the key it is instantiated under (its
// object's name). The power-up registry (ConsumableDatabase) is the catalog a run uses; the
// track needs no more of a power-up than this.

#include <cstdint>

#include "platform/assets/Asset.h"
#include "platform/core/GameObject.h"

class PowerupCatalog : public engine::Asset {
 public:
  PowerupCatalog() = default;
  explicit PowerupCatalog(std::string assetName) : engine::Asset(std::move(assetName)) {}

  // Entries in list order; an entry may be empty (its template gone).
  virtual int32_t PowerupCount() const = 0;
  // The template's object (its name is the instantiation key); null for an empty entry.
  virtual engine::GameObject* PowerupTemplate(int32_t index) const = 0;
  // Whether the spawner may place this one; false for an empty entry.
  virtual bool PowerupCanBeSpawned(int32_t index) const = 0;
};
