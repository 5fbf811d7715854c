/*
 * Fills one row's widgets from a mission, switching between the claim button and the progress
 * text. Widgets that are not linked are skipped. A claim goes back to the owning MissionUI, which
 * pays it and rebuilds the rows.
 */
#include "menus/MissionEntry.h"

#include <cmath>
#include <string>

#include "menus/MissionUI.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/MissionBase.h"

using namespace engine;

namespace {

void Show(Component* c, bool shown) {
  if (c && c->gameObject()->activeSelf() != shown) c->gameObject()->SetActive(shown);
}

// A float truncated toward zero as a 32-bit integer, in decimal; out-of-range values are
// clamped and NaN counts as 0, so a mission read from a damaged file still shows.
std::string Whole(float v) {
  if (std::isnan(v)) return "0";
  // As a float this limit rounds up to 2147483648, so the comparison catches each value too large
  // for the cast below.
  if (v >= 2147483647.0f) return "2147483647";
  if (v <= -2147483648.0f) return "-2147483648";
  return std::to_string(static_cast<int32_t>(std::trunc(v)));
}

}  // namespace

std::string MissionEntry::ProgressText(float progress, float goal) { return Whole(progress) + " / " + Whole(goal); }

void MissionEntry::FillWithMission(MissionBase* m, MissionUI* owner) {
  if (!m) return;
  if (Text* t = descText.get()) t->text = m->GetMissionDesc();
  if (Text* t = rewardText.get()) t->text = std::to_string(m->reward);
  Text* progress = progressText.get();
  if (m->isComplete()) {
    Show(claimButton.get(), true);
    Show(progress, false);
    if (Image* bg = background.get()) bg->color = completedColor;
    for (Text* t : {progress, descText.get(), rewardText.get()})
      if (t) t->color = Color::white();
    // Each fill of a complete mission adds another listener, so a row is meant to be filled once;
    // MissionUI::Open makes new rows for every build.
    if (Button* b = claimButton.get()) {
      Handle<MissionUI> ui(owner);
      // The panel is held by handle, so a click after it is gone does nothing. `m` is a plain
      // pointer and must still be alive when the button is pressed.
      b->onClick.AddListener([ui, m] {
        if (MissionUI* u = ui.get()) u->Claim(m);
      });
    }
  } else {
    Show(claimButton.get(), false);
    Show(progress, true);
    if (Image* bg = background.get()) bg->color = notCompletedColor;
    if (progress) {
      progress->color = Color::black();
      progress->text = ProgressText(m->progress, m->max);
    }
    if (Text* t = descText.get()) t->color = completedColor;
  }
}
