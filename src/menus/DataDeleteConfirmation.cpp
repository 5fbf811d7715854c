#include "menus/DataDeleteConfirmation.h"

#include "menus/LoadoutControls.h"
#include "platform/app/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"

using engine::Debug;

void DataDeleteConfirmation::Open(LoadoutControls* owner) {
  // A null owner, or one that is not a Behaviour, is held as null, and Confirm then skips the
  // refresh.
  m_State->owner = dynamic_cast<engine::Behaviour*>(owner);
  // A failed Confirm leaves its reason in this label, so the question is written again.
  if (engine::Text* t = message.get()) t->text = question;
  gameObject()->SetActive(true);
}

bool DataDeleteConfirmation::isOpen() const { return gameObject()->activeSelf(); }

void DataDeleteConfirmation::Close() { gameObject()->SetActive(false); }

void DataDeleteConfirmation::Confirm() {
  PlayerData* pd = PlayerData::instance();
  if (!pd) {
    Debug::LogError("There is no player data to delete.");
    Close();
    return;
  }
  // The old save is kept under a second name first: a deletion never loses it for good.
  std::string path, kept, why;
  // Cleared before the steps that can fail, so keptSave() does not name an earlier deletion's
  // file.
  m_State->kept.clear();
  if (!SaveFile::Resolve(pd->saveFile, path, why)) {
    // A link the game does not follow (start-up sets such a link aside, so it was made since):
    // nothing can be saved through it either, and there is nothing to delete.
    Debug::LogError("The progress was not deleted: the save " + pd->saveFile + " cannot be used (" + why + ").");
    if (engine::Text* t = message.get()) t->text = "Nothing was deleted: the save cannot be reached.";
    return;
  }
  // With no file there yet, nothing is kept and the fresh save still follows.
  if (SaveFile::Look(path) == SaveFile::Entry::File) {
    if (!SaveFile::KeepAside(path, k_BackupTag, kept, why)) {
      Debug::LogError("The progress was not deleted: the old save could not be kept aside (" + why + ").");
      if (engine::Text* t = message.get()) t->text = "Nothing was deleted: the old save could not be kept (" + why + ").";
      return;
    }
    m_State->kept = kept;
    Debug::Log("The progress is deleted; the old save is kept as " + kept + ".");
  }
  PlayerData::NewSave();
  // Comes after NewSave, so the owner redraws from the fresh record.
  if (LoadoutControls* owner = LoadoutControls::Of(m_State->owner.get())) {
    owner->UnequipPowerup();
    owner->Refresh();
  }
  Close();
}
