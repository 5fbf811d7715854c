#pragma once
// Brings up what the runner reads before a run: the player's progress, and the character
// and theme registries, which load once per engine by label on the persistent task host.
// The loadout waits for both registries before it lets a run start.

class RegistryLoader {
 public:
  // Starts the load of each registry that has not started loading yet, then creates or
  // re-reads the player's record (PlayerData::Create). The registry loads never touch the
  // record, so whoever brought the record up first does not matter.
  static void CreatePlayerData();
  // Starts the load of each registry that has not started loading yet.
  static void LoadRegistries();
};
