#include "character/ConsumableDatabase.h"

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

// The map of one engine.
struct ConsumableDatabase::Registry final : engine::EngineSystem {
  std::unique_ptr<Map> dict;
};

std::unique_ptr<ConsumableDatabase::Map>& ConsumableDatabase::consumablesDict() {
  return engine::Engine::current().System<Registry>().dict;
}

void ConsumableDatabase::Load() {
  std::unique_ptr<Map>& dict = consumablesDict();
  if (dict) return;
  dict = std::make_unique<Map>();
  for (size_t i = 0; i < consumbales.size(); ++i) {
    Consumable* c = consumbales[i].get();
    if (!c) {
      engine::Debug::LogWarning("The power-up list " + name() + " has an empty entry " +
                                std::to_string(i) + "; it is skipped.");
      continue;
    }
    const ConsumableType type = c->GetConsumableType();
    if (!dict->emplace(type, engine::Handle<Consumable>(c)).second)
      engine::Debug::LogWarning("The power-up list " + name() + " lists \"" +
                                c->GetConsumableName() + "\" twice; the first one is kept.");
  }
}

Consumable* ConsumableDatabase::GetConsumbale(ConsumableType type) {
  const std::unique_ptr<Map>& dict = consumablesDict();
  if (!dict) return nullptr;
  auto it = dict->find(type);
  return it == dict->end() ? nullptr : it->second.get();
}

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
