#include "flow/RunSetup.h"

#include <string>

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterDatabase.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "progress/PlayerData.h"
#include "track/PendingInstance.h"
#include "track/TrackManager.h"

using engine::Debug;
using engine::GameObject;

engine::Task RunSetup::Begin(engine::Handle<TrackManager> track) {
  TrackManager* tm = track.get();
  if (!tm) co_return;
  if (!tm->isRerun()) {
    // A fresh run is set up from the frame after the one it was asked for in, whatever
    // moment of that frame it was (a key read in an update, a click in the interface's
    // pass, a scene that starts on the run): its frames then always fall the same way, and
    // a recorded run plays back on the very same frames.
    co_await engine::NextFrame();
    tm = track.get();
    if (!tm) co_return;
    tm->StartFreshRun();

    CharacterInputController* controller = CharacterInputController::Of(tm);
    PlayerData* player = PlayerData::instance();
    if (!controller || !player) {
      Debug::LogError(!controller ? "The track manager has no character controller; the run cannot start."
                                  : "There is no player data; the run cannot start.",
                      tm);
      co_return;
    }
    controller->gameObject()->SetActive(true);

    std::string characterName;
    if (player->usedCharacter >= 0 && player->usedCharacter < static_cast<int32_t>(player->characters.size()))
      characterName = player->characters[static_cast<size_t>(player->usedCharacter)];
    bool savedCharacter = CharacterDatabase::ChooseRunCharacter(characterName);
    // A saved character that cannot be loaded (gone from the game, or the registry not loaded
    // yet to tell) gives way to the default one, without an accessory; the save keeps it.
    GameObject* model = nullptr;
    Character* character = nullptr;
    for (;;) {
      auto op = engine::Addressables::InstantiateAsync(characterName, engine::Vector3(0.0f), engine::math::Identity());
      PendingInstance pending(op);
      model = co_await op;
      pending.Take();

      // The track, the controller or the record may have gone while the model loaded.
      tm = track.get();
      if (!tm) {
        engine::Addressables::ReleaseInstance(model);
        co_return;
      }
      character = model ? model->GetComponent<Character>() : nullptr;
      if (character) break;
      Debug::LogWarning("Unable to load character " + characterName + ".");
      engine::Addressables::ReleaseInstance(model);
      if (characterName == CharacterDatabase::k_DefaultCharacter) co_return;
      characterName = CharacterDatabase::k_DefaultCharacter;
      savedCharacter = false;
    }
    player = PlayerData::instance();
    controller = CharacterInputController::Of(tm);
    if (!controller || !player) {
      engine::Addressables::ReleaseInstance(model);
      co_return;
    }
    character->SetupAccesory(savedCharacter ? player->usedAccessory : -1);
    controller->character = character;
    controller->trackManager = tm;
    controller->Init();
    controller->CheatInvincible(tm->invincible);

    // The model stands at the body's origin, unturned; the camera keeps its place and
    // follows the rig from now on.
    if (CharacterCollider* body = controller->characterCollider.get())
      model->transform()->SetParent(body->transform(), false);
    if (engine::Camera* cam = engine::Camera::main()) cam->transform()->SetParent(controller->transform(), true);

    controller->setCoins(0);
    controller->setPremium(0);

    if (!tm->SetUpTrack()) co_return;
  }

  CharacterInputController* controller = CharacterInputController::Of(tm);
  if (!controller) co_return;
  controller->Begin();
  tm->StartCountdown();
}

void RunSetup::End(TrackManager* track) {
  if (!track) return;
  track->End();

  CharacterInputController* controller = CharacterInputController::Of(track);
  if (!controller) return;
  if (Character* character = controller->character.get())
    engine::Addressables::ReleaseInstance(character->gameObject());
  controller->character = nullptr;

  if (Consumable* unused = controller->inventory.get()) {
    if (PlayerData* player = PlayerData::instance()) player->Add(unused->GetConsumableType());
    // The carried instance is not needed any more.
    engine::Addressables::ReleaseInstance(unused->gameObject());
  }
  controller->inventory = nullptr;
}
