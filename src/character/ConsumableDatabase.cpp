/*
 * Load turns the authored list into one process-wide map, which the static lookup by kind reads
 * without needing an asset. The index-based calls bypass that map and read the list itself, so
 * they work before Load and still offer a duplicate the map left out.
 */
#include "character/ConsumableDatabase.h"

#include "platform/app/Debug.h"

std::unique_ptr<std::map<ConsumableType, engine::Handle<Consumable>>>
    ConsumableDatabase::_consumablesDict;

void ConsumableDatabase::Load() {
  // The first asset loaded fills the map; Load on another asset changes nothing until Reset.
  if (_consumablesDict) return;
  _consumablesDict = std::make_unique<std::map<ConsumableType, engine::Handle<Consumable>>>();
  for (size_t i = 0; i < consumbales.size(); ++i) {
    Consumable* c = consumbales[i].get();
    if (!c) {
      engine::Debug::LogWarning("The power-up list " + name() + " has an empty entry " +
                                std::to_string(i) + "; it is skipped.");
      continue;
    }
    const ConsumableType type = c->GetConsumableType();
    // emplace leaves an existing key alone: with one kind at indices 0 and 3, index 0 stays.
    if (!_consumablesDict->emplace(type, engine::Handle<Consumable>(c)).second)
      engine::Debug::LogWarning("The power-up list " + name() + " lists \"" +
                                c->GetConsumableName() + "\" twice; the first one is kept.");
  }
}

Consumable* ConsumableDatabase::GetConsumbale(ConsumableType type) {
  if (!_consumablesDict) return nullptr;
  auto it = _consumablesDict->find(type);
  return it == _consumablesDict->end() ? nullptr : it->second.get();
}

void ConsumableDatabase::Reset() { _consumablesDict.reset(); }

engine::GameObject* ConsumableDatabase::PowerupTemplate(int32_t index) const {
  if (index < 0 || index >= PowerupCount()) return nullptr;
  Consumable* c = consumbales[static_cast<size_t>(index)].get();
  // An empty entry still counts in PowerupCount, so an index in range can give null.
  return c ? c->gameObject() : nullptr;
}

bool ConsumableDatabase::PowerupCanBeSpawned(int32_t index) const {
  if (index < 0 || index >= PowerupCount()) return false;
  Consumable* c = consumbales[static_cast<size_t>(index)].get();
  return c && c->canBeSpawned;
}
