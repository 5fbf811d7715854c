/*
 * Start shows or hides the notice from the saved acceptance, and Show switches the blocked
 * behaviours off at once. Hiding only notes the frame, and Update switches them on again later, so
 * this behaviour must stay enabled after the notice goes.
 */
#include "menus/LicenceDisplayer.h"

#include "menus/SaveFailureNotice.h"
#include "minis/BackOnEscape.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "progress/PlayerData.h"

using namespace engine;

void LicenceDisplayer::Start() {
  // The record the game already holds is kept (reading the file again would drop what it has
  // not saved yet).
  if (!PlayerData::instance()) PlayerData::Create();
  SaveFailureNotice::Ensure();
  const PlayerData* pd = PlayerData::instance();
  Show(!(pd && pd->licenceAccepted));
}

bool LicenceDisplayer::isShown() const {
  const GameObject* n = notice.get();
  return n && n->activeSelf();
}

void LicenceDisplayer::Update() {
  if (isShown()) {
    if (BackOnEscape::BackPressed()) Refuse();
    return;
  }
  // Strictly later: a notice hidden in frame 100 releases the behaviours in frame 101 at the
  // earliest. Resetting to -1 makes the release happen once.
  if (m_State->hiddenFrame >= 0 && Time::frameCount() > m_State->hiddenFrame) {
    m_State->hiddenFrame = -1;
    for (const auto& h : blockWhileShown)
      if (Behaviour* b = h.get()) b->setEnabled(true);
  }
}

void LicenceDisplayer::Accepted() {
  // Without player data the notice still closes, but nothing is recorded.
  if (PlayerData* pd = PlayerData::instance()) {
    pd->licenceAccepted = true;
    pd->Save();
  }
  Show(false);
}

void LicenceDisplayer::Refuse() { Application::Quit(); }

void LicenceDisplayer::Close() { Show(false); }

void LicenceDisplayer::Show(bool shown) {
  if (GameObject* n = notice.get()) n->SetActive(shown);
  if (shown) {
    for (const auto& h : blockWhileShown)
      if (Behaviour* b = h.get()) b->setEnabled(false);
    m_State->hiddenFrame = -1;
  } else {
    m_State->hiddenFrame = Time::frameCount();
  }
}
