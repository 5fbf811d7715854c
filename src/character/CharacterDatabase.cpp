#include "character/CharacterDatabase.h"

#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"

std::unique_ptr<CharacterDatabase::Dictionary> CharacterDatabase::m_CharactersDict;
bool CharacterDatabase::m_Loaded = false;

Character* CharacterDatabase::GetCharacter(const std::string& type) {
  if (!m_CharactersDict) return nullptr;
  for (const auto& [name, c] : *m_CharactersDict)
    if (name == type) return c.get();
  return nullptr;
}

engine::Task CharacterDatabase::LoadDatabase() {
  if (m_CharactersDict) co_return;
  // Made before the first wait, so an overlapping second call ends at the check above.
  m_CharactersDict = std::make_unique<Dictionary>();
  auto op = engine::Addressables::LoadAssetsAsync<engine::GameObject>(
      "characters", [](engine::GameObject* obj) {
        if (!obj || !m_CharactersDict) return;
        Character* c = obj->GetComponent<Character>();
        if (!c) return;  // labelled but not a character
        if (GetCharacter(c->characterName)) {
          engine::Debug::LogWarning("Two characters are named \"" + c->characterName +
                                    "\"; the first one is kept.");
          return;
        }
        m_CharactersDict->emplace_back(c->characterName, engine::Handle<Character>(c));
      });
  co_await op;
  m_Loaded = true;
}

bool CharacterDatabase::ChooseRunCharacter(std::string& name) {
  // Until the registry has loaded, the loader is asked for the name as it stands.
  if (!m_Loaded || GetCharacter(name)) return true;
  engine::Debug::LogWarning("The saved character \"" + name + "\" is not in the game; the run uses " +
                            k_DefaultCharacter + ".");
  name = k_DefaultCharacter;
  return false;
}

void CharacterDatabase::Reset() {
  m_CharactersDict.reset();
  m_Loaded = false;
}
