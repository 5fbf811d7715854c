/*
 * Polls the outcome of the last save each frame and shows a message panel when the failure count
 * changes. Ensure creates one object that outlives scene changes, and the panel itself is built at
 * the first failure and then reused. The panel goes after k_ShowSeconds, on a successful save, or
 * when the behaviour is disabled.
 */
#include "menus/SaveFailureNotice.h"

#include <cctype>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"

using namespace engine;

Handle<SaveFailureNotice> SaveFailureNotice::s_Instance;

SaveFailureNotice* SaveFailureNotice::instance() {
  SaveFailureNotice* n = s_Instance.get();
  // An object already marked for destruction counts as none, so Ensure makes a new one instead of
  // returning one about to vanish.
  return n && !n->gameObject()->isMarkedForDestroy() ? n : nullptr;
}

SaveFailureNotice* SaveFailureNotice::Ensure() {
  if (!Engine::currentOrNull()) return nullptr;
  if (SaveFailureNotice* n = instance()) return n;
  GameObject* go = GameObject::Create("SaveFailureNotice");
  DontDestroyOnLoad(go);
  SaveFailureNotice* n = go->AddComponent<SaveFailureNotice>();
  s_Instance = n;
  return n;
}

std::string SaveFailureNotice::message() const {
  const Text* t = m_Text.get();
  return m_State->showing && t ? t->text : std::string();
}

void SaveFailureNotice::Update() {
  const PlayerData* pd = PlayerData::instance();
  // A good save hides the message at once and takes over the current count, so only a later
  // failure shows it again.
  if (!pd || pd->lastSave().ok) {
    if (pd) m_State->seenFailures = pd->lastSave().failures;
    if (m_State->showing) Hide();
    return;
  }
  const PlayerData::SaveOutcome& last = pd->lastSave();
  // Comparing counts rather than the `ok` flag shows each new failure once: a repeat restarts the
  // time, while an old failure does not reappear after its message has gone.
  if (last.failures != m_State->seenFailures) {
    m_State->seenFailures = last.failures;
    Show(last.reason);
    return;
  }
  // Unscaled time lets the message expire even while the game's time scale is zero.
  if (m_State->showing && Time::unscaledTime() - m_State->shownAt >= k_ShowSeconds) Hide();
}

void SaveFailureNotice::OnDisable() {
  // Update does not run while disabled, so the timeout could not hide the panel.
  if (m_State->showing) Hide();
}

void SaveFailureNotice::Show(const std::string& reason) {
  if (!m_Canvas.get()) Build();
  std::string why = reason.empty() ? std::string("the reason is unknown") : reason;
  // `why` is never empty here, so index 0 exists. The cast to unsigned char is needed because
  // toupper is undefined for negative char values.
  why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
  if (Text* t = m_Text.get()) t->text = std::string(k_Title) + "\n" + why;
  if (GameObject* c = m_Canvas.get()) c->SetActive(true);
  m_State->shownAt = Time::unscaledTime();
  m_State->showing = true;
}

void SaveFailureNotice::Hide() {
  if (GameObject* c = m_Canvas.get()) c->SetActive(false);
  m_State->showing = false;
}

// A 680 x 96 panel at the bottom centre of a canvas scaled as a 1280 x 720 screen (halfway
// between fitting the width and the height): it fits a portrait phone's 720 units, and
// stays clear of the run screen's counters above and its power-up button in the corner.
void SaveFailureNotice::Build() {
  RectTransform* canvasRect = RectTransform::Create("SaveFailureCanvas", transform());
  GameObject* canvasObj = canvasRect->gameObject();
  canvasObj->AddComponent<Canvas>()->sortingOrder = k_SortingOrder;
  CanvasScaler* scaler = canvasObj->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;

  RectTransform* panel = RectTransform::Create("Panel", canvasRect->transform());
  // Anchors and pivot share the bottom centre, so the panel spans heights 170 to 266 in canvas
  // units.
  panel->anchorMin = panel->anchorMax = panel->pivot = {0.5f, 0};
  panel->anchoredPosition = {0, 170};
  panel->sizeDelta = {680, 96};
  Image* back = panel->gameObject()->AddComponent<Image>();
  back->color = {0.50f, 0.09f, 0.07f, 0.92f};
  back->raycastTarget = false;  // information only: presses go to the screen below

  RectTransform* label = RectTransform::Create("Message", panel->transform());
  label->anchorMin = {0, 0};
  label->anchorMax = {1, 1};
  // With stretched anchors the size is relative to the panel: 680 - 32 by 96 - 12 leaves 648 x 84
  // for the text.
  label->sizeDelta = {-32, -12};
  Text* text = label->gameObject()->AddComponent<Text>();
  text->fontSize = 28;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::white();
  text->raycastTarget = false;

  m_Canvas = canvasObj;
  m_Text = text;
}
