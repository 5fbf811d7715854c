#include "character/CharacterDatabase.h"

#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

CharacterDatabase& CharacterDatabase::Get() { return engine::Engine::current().System<CharacterDatabase>(); }

Character* CharacterDatabase::GetCharacter(const std::string& type) {
  const Dictionary* dict = dictionary();
  if (!dict) return nullptr;
  for (const auto& [name, c] : *dict)
    if (name == type) return c.get();
  return nullptr;
}

engine::Task CharacterDatabase::LoadDatabase() {
  if (dictionary()) co_return;
  // Made before the first wait, so an overlapping second call ends at the check above.
  Get().m_CharactersDict = std::make_unique<Dictionary>();
  auto op = engine::Addressables::LoadAssetsAsync<engine::GameObject>(
      "characters", [](engine::GameObject* obj) {
        Dictionary* dict = Get().m_CharactersDict.get();
        if (!obj || !dict) return;
        Character* c = obj->GetComponent<Character>();
        if (!c) return;  // labelled but not a character
        if (GetCharacter(c->characterName)) {
          engine::Debug::LogWarning("Two characters are named \"" + c->characterName +
                                    "\"; the first one is kept.");
          return;
        }
        dict->emplace_back(c->characterName, engine::Handle<Character>(c));
      });
  co_await op;
  Get().m_Loaded = true;
}

bool CharacterDatabase::ChooseRunCharacter(std::string& name) {
  // Until the registry has loaded, the loader is asked for the name as it stands.
  if (!loaded() || GetCharacter(name)) return true;
  engine::Debug::LogWarning("The saved character \"" + name + "\" is not in the game; the run uses " +
                            k_DefaultCharacter + ".");
  name = k_DefaultCharacter;
  return false;
}
