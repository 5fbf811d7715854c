#include "flow/RegistryLoader.h"

#include "character/CharacterDatabase.h"
#include "flow/CoroutineHandler.h"
#include "progress/PlayerData.h"
#include "track/ThemeDatabase.h"

void RegistryLoader::CreatePlayerData() {
  LoadRegistries();
  PlayerData::Create();
}

void RegistryLoader::LoadRegistries() {
  // A registry exists from the moment its load starts, so a load is never started twice.
  if (!CharacterDatabase::dictionary()) CoroutineHandler::StartStaticCoroutine(CharacterDatabase::LoadDatabase());
  if (!ThemeDatabase::dictionnary()) CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
}
