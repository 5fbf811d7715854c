#pragma once
// Reading the screen as a player sees it: the visible texts of the last drawn frame, the
// button a caption names, and the JSON line of a dump.
//
// Visible: drawn on the last frame (active in the hierarchy, enabled, under a shown canvas,
// text not empty, not fully transparent), at least partly inside the screen and not clipped
// away by a scroll list's view, and still live now. Texts covered by another widget still
// count; a tap on a covered button is refused by CheckTapPoint.
//
// Matching a tap: the candidates are the visible texts on buttons (and other selectables,
// text fields included) whose text, ignoring spaces at either end, equals the label; several
// texts of one button are one candidate. Only interactable candidates are tapped. Of several,
// `near` picks the one closest to a visible text equal to TEXT (or, when none is equal, one
// containing it): closest by the gap between the two rectangles, then by the distance of
// their centres, so the button on a label's own row wins over the one on the next row.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/VisibleText.h"
#include "platform/core/Math.h"

namespace automation {

class UiQuery {
 public:
  struct TapChoice {
    bool ok = false;
    size_t text = 0;         // index of one of the chosen button's texts
    engine::Vector2 point;   // where to tap, screen pixels (origin bottom-left)
    std::string error;       // why nothing can be tapped
  };

  // The visible texts of the current engine's UI, in draw order (later ones on top), then the
  // immediate-mode labels.
  static void CollectVisibleTexts(std::vector<VisibleText>& out);

  // The button `label` names among `texts` (near: `near`, when given); see the top.
  static TapChoice ChooseTapTarget(const std::vector<VisibleText>& texts, std::string_view label,
                                   const std::string* near);

  // Empty when a press at `point` reaches the chosen button, else why not (something covers
  // it, or nothing there takes presses), from the UI's latest layout.
  static std::string CheckTapPoint(const VisibleText& chosen, engine::Vector2 point);

  // Some text contains `needle`.
  static bool AnyContains(const std::vector<VisibleText>& texts, std::string_view needle);

  // `{"scene": ..., "state": ..., "texts": [{"text", "rect": [x, y, w, h], "button",
  // "interactable"}]}` on one line; rectangles in whole screen pixels from the top-left
  // corner, y down (as in a screenshot) on a screen `screenHeight` pixels tall.
  static std::string DumpJson(std::string_view scene, const std::optional<std::string>& state,
                              const std::vector<VisibleText>& texts, int screenHeight);

  // A short list of the texts for a message: "\"a\", \"b\", ..." (at most `max`, long ones cut).
  static std::string Listing(const std::vector<VisibleText>& texts, size_t max = 16);

  // Text without spaces, tabs and line breaks at either end.
  static std::string_view Trim(std::string_view s);
};

}  // namespace automation
