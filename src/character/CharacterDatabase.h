#pragma once
// The registry of characters by name, filled once per engine from every template in the
// catalog carrying the label "characters" and a Character behaviour. Entries are the loaded
// templates, read for their data; a run or the loadout instantiates a character by its
// name. The dictionary keeps the order the templates were delivered in. The registry is an
// engine system: a new engine starts with none.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "character/Character.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/tasks/Task.h"

class CharacterDatabase final : public engine::EngineSystem {
 public:
  using Dictionary = std::vector<std::pair<std::string, engine::Handle<Character>>>;

  static constexpr const char* k_DefaultCharacter = "Alley Tom";

  // The registry, or null before loading starts. It may hold only part of the characters
  // until `loaded` is true.
  static const Dictionary* dictionary() { return Get().m_CharactersDict.get(); }
  static bool loaded() { return Get().m_Loaded; }
  // Null before the registry exists or for a name it does not hold.
  static Character* GetCharacter(const std::string& type);
  // Loads the registry; ends at once when a load has already started.
  static engine::Task LoadDatabase();
  // The character a run is to load for the saved name. Once the registry has loaded, a name
  // it does not hold (a character removed from the game, an empty or broken list in the
  // save) becomes the default character, with a warning, and false comes back: the run
  // then wears no accessory. The save itself is left as it is.
  static bool ChooseRunCharacter(std::string& name);

 private:
  static CharacterDatabase& Get();  // the current engine's

  std::unique_ptr<Dictionary> m_CharactersDict;
  bool m_Loaded = false;
};
