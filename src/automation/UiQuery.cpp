/*
 * Turns the UI's last drawn frame into a list of visible texts, and answers a script's questions
 * from that list: which button a caption means, whether some text shows, and how the screen reads
 * as JSON or in an error message. Collecting fills a vector owned by the caller; choosing returns
 * an index into that same vector plus a point, so the vector must stay unchanged until both are
 * used. Checking the point then asks the live UI who would receive the press there. Nothing is
 * kept between calls. Rectangles have their origin at the bottom left and are flipped to top-left
 * only for output.
 */
#include "automation/UiQuery.h"

// Sections: collecting, choosing a tap target, checking the tap point, output.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UiSystem.h"

namespace automation {

using engine::Rect;
using engine::Vector2;

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

bool HasArea(const Rect& r) { return r.width > 0 && r.height > 0; }

Rect ScreenRect() {
  return Rect(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

// The live selectable on `go`, or null.
engine::Selectable* LiveSelectable(engine::GameObject* go) {
  for (size_t i = 0; i < go->componentCount(); ++i)
    if (auto* s = dynamic_cast<engine::Selectable*>(go->componentAt(i)); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

// Fills the button fields of `v` for a label on `go`: the object a press on the label goes
// to, as the UI's event lookup finds it, when that object is a selectable.
void FindButton(engine::GameObject* go, const Rect& clip, VisibleText& v) {
  using namespace engine;
  // CheckTapPoint repeats this lookup with the same event mask, so the id stored here and the id
  // found there are comparable. Change both together.
  GameObject* handler = UiSystem::GetEventHandler(go, ui_event::kDown | ui_event::kClick);
  Selectable* s = handler ? LiveSelectable(handler) : nullptr;
  // A handler without a live selectable leaves the defaults, so the label counts as plain text.
  if (!s) return;
  v.button = true;
  v.interactable = s->IsInteractable();
  v.field = dynamic_cast<InputField*>(s) != nullptr;
  v.target = handler->id();
  const RectTransform* rt = handler->GetComponent<RectTransform>();
  // The label's own clip is applied to the button as well. A button scrolled partly out of its
  // list keeps only the part a finger could reach, and the tap goes to the centre of that part.
  v.targetRect = rt ? Intersect(Intersect(rt->worldRect(), clip), ScreenRect()) : v.rect;
}

// How far apart two rectangles are: the gap between them (0 when they touch or overlap),
// then the distance of their centres.
std::pair<float, float> Distance(const Rect& a, const Rect& b) {
  // On each axis at most one of the two differences is positive, and overlap leaves 0. Gaps of 3
  // across and 4 up give hypot 5. The pair compares gap first, so centres matter only between
  // equal gaps.
  const float dx = std::max({0.0f, a.xMin() - b.xMax(), b.xMin() - a.xMax()});
  const float dy = std::max({0.0f, a.yMin() - b.yMax(), b.yMin() - a.yMax()});
  return {std::hypot(dx, dy), glm::length(a.center() - b.center())};
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "(x, y)" of a rectangle's centre, from the screen's top-left corner.
std::string Where(const Rect& r) {
  // The y axis is flipped for messages: a centre at y 100 on a screen 720 tall is reported as 620.
  const Vector2 c = r.center();
  return "(" + std::to_string(std::lround(c.x)) + ", " +
         std::to_string(std::lround(static_cast<float>(engine::Screen::height()) - c.y)) + ")";
}

}  // namespace

// ---- collecting ----

void UiQuery::CollectVisibleTexts(std::vector<VisibleText>& out) {
  using namespace engine;
  // Cleared before the early return, so without an engine or UI the caller gets an empty list
  // rather than the previous frame's texts.
  out.clear();
  Engine* e = Engine::currentOrNull();
  UiSystem* ui = e ? e->FindSystem<UiSystem>() : nullptr;
  if (!ui) return;
  const Rect screen = ScreenRect();
  for (const UiDrawItem& it : ui->drawList()) {
    if (it.kind != UiDrawItem::Kind::Text || it.color.a <= 0) continue;
    // Drawn on the last frame; gone or hidden since then (in the frame's last moments) is
    // not visible.
    auto* t = dynamic_cast<engine::Text*>(ObjectRegistry::Resolve(it.graphic));
    if (!t || !t->isActiveAndEnabled() || t->gameObject()->isMarkedForDestroy()) continue;
    VisibleText v;
    v.rect = Intersect(Intersect(it.rect, it.clip), screen);
    if (!HasArea(v.rect)) continue;
    v.text = it.text;
    FindButton(t->gameObject(), it.clip, v);
    out.push_back(std::move(v));
  }
  // Immediate-mode labels keep button false: they can satisfy an expectation or serve as a `near`
  // anchor, but cannot be tapped.
  for (const GuiLabel& l : ui->guiLabels()) {
    if (l.text.empty()) continue;
    VisibleText v;
    v.rect = Intersect(l.screenRect, screen);
    if (!HasArea(v.rect)) continue;
    v.text = l.text;
    out.push_back(std::move(v));
  }
}

// ---- choosing a tap target ----

std::string_view UiQuery::Trim(std::string_view s) {
  // The result is a view into the caller's characters, so it must not outlive them. A text of
  // nothing but blanks becomes empty.
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

UiQuery::TapChoice UiQuery::ChooseTapTarget(const std::vector<VisibleText>& texts, std::string_view label,
                                            const std::string* near) {
  TapChoice choice;
  const std::string_view want = Trim(label);
  // One entry per button: the first of its texts that shows the label.
  std::vector<size_t> candidates, refused;
  bool plainText = false;
  for (size_t i = 0; i < texts.size(); ++i) {
    const VisibleText& v = texts[i];
    if (Trim(v.text) != want) continue;
    // A match that cannot be pressed, or whose button has no visible area, is remembered only to
    // make the error message clearer.
    if (!v.button || !HasArea(v.targetRect)) {
      plainText = true;
      continue;
    }
    // Disabled buttons are kept apart so that one sharing the caption neither makes the choice
    // ambiguous nor gets picked.
    auto& list = v.interactable ? candidates : refused;
    const bool seen = std::any_of(list.begin(), list.end(), [&](size_t j) { return texts[j].target == v.target; });
    if (!seen) list.push_back(i);
  }

  if (candidates.empty()) {
    if (!refused.empty()) {
      choice.error = refused.size() == 1 ? "the button " + Quoted(want) + " at " + Where(texts[refused[0]].targetRect) +
                                               " is not interactable"
                                         : "the " + std::to_string(refused.size()) + " buttons showing " + Quoted(want) +
                                               " are not interactable";
      return choice;
    }
    choice.error = "no visible button shows " + Quoted(want);
    if (plainText) choice.error += " (it is shown as a plain text, not on a button)";
    // Each caption is listed once, however many buttons carry it.
    std::vector<VisibleText> buttons;
    for (const VisibleText& v : texts)
      if (v.button && std::none_of(buttons.begin(), buttons.end(), [&](const VisibleText& b) { return b.text == v.text; }))
        buttons.push_back(v);
    choice.error += buttons.empty() ? "; no button shows a text" : "; the buttons show " + Listing(buttons);
    return choice;
  }

  size_t pick = candidates[0];
  // With `near` given, the anchor has to be found even if there is a single candidate. Texts
  // merely containing it are tried only when none equals it.
  if (near) {
    const std::string_view anchor = Trim(*near);
    std::vector<size_t> anchors;
    for (size_t i = 0; i < texts.size(); ++i)
      if (Trim(texts[i].text) == anchor) anchors.push_back(i);
    if (anchors.empty())
      for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].text.find(anchor) != std::string::npos) anchors.push_back(i);
    if (anchors.empty()) {
      choice.error = "no visible text " + Quoted(anchor) + " to tap " + Quoted(want) + " near";
      return choice;
    }
    std::pair<float, float> best{INFINITY, INFINITY};
    int ties = 0;
    for (size_t c : candidates) {
      std::pair<float, float> d{INFINITY, INFINITY};
      // Several texts may match the anchor; a candidate is judged by the closest of them.
      for (size_t a : anchors) d = std::min(d, Distance(texts[c].targetRect, texts[a].rect));
      // Differences under half a pixel in both gap and centre distance count as a tie: (0, 80) and
      // (0, 80.3) tie, while (0, 80) beats (4, 40) on the gap. The infinite start value can't tie
      // with the first candidate, which therefore becomes the best. A better candidate resets the
      // count to 1, so only ties for the final best refuse the tap.
      const bool same = std::fabs(d.first - best.first) < 0.5f && std::fabs(d.second - best.second) < 0.5f;
      if (same) {
        ++ties;
      } else if (d < best) {
        best = d;
        pick = c;
        ties = 1;
      }
    }
    if (ties > 1) {
      choice.error = std::to_string(ties) + " buttons showing " + Quoted(want) + " are equally near " + Quoted(anchor);
      return choice;
    }
  } else if (candidates.size() > 1) {
    choice.error = std::to_string(candidates.size()) + " buttons show " + Quoted(want) + " (at";
    for (size_t i = 0; i < candidates.size(); ++i)
      choice.error += (i ? ", " : " ") + Where(texts[candidates[i]].targetRect);
    choice.error += "); say which with near \"TEXT\"";
    return choice;
  }
  choice.ok = true;
  choice.text = pick;
  choice.point = texts[pick].targetRect.center();
  return choice;
}

// ---- checking the tap point ----

std::string UiQuery::CheckTapPoint(const VisibleText& chosen, Vector2 point) {
  using namespace engine;
  Engine* e = Engine::currentOrNull();
  UiSystem* ui = e ? e->FindSystem<UiSystem>() : nullptr;
  if (!ui) return "there is no UI";
  // The hit may be a child of the button, such as its label, so handlers are compared rather than
  // the hit object itself.
  GameObject* hit = ui->Raycast(point);
  GameObject* handler = UiSystem::GetEventHandler(hit, ui_event::kDown | ui_event::kClick);
  if (handler && handler->id() == chosen.target) return "";
  const std::string at = "at " + Where(Rect(point.x, point.y, 0, 0));
  if (!hit) return "nothing takes a press " + at;
  return "the button " + Quoted(Trim(chosen.text)) + " is covered " + at + " by " + Quoted(hit->name());
}

// ---- output ----

bool UiQuery::AnyContains(const std::vector<VisibleText>& texts, std::string_view needle) {
  // An empty needle is found in any text, so it holds as soon as the list has one entry.
  return std::any_of(texts.begin(), texts.end(),
                     [&](const VisibleText& v) { return v.text.find(needle) != std::string::npos; });
}

std::string UiQuery::DumpJson(std::string_view scene, const std::optional<std::string>& state,
                              const std::vector<VisibleText>& texts, int screenHeight) {
  using Json = nlohmann::ordered_json;
  Json j;
  j["scene"] = std::string(scene);
  // A missing state is written as null, which keeps it distinct from an empty string.
  j["state"] = state ? Json(*state) : Json(nullptr);
  Json list = Json::array();
  for (const VisibleText& v : texts) {
    const long x = std::lround(v.rect.x);
    const long top = std::lround(static_cast<float>(screenHeight) - v.rect.yMax());
    Json t;
    t["text"] = v.text;
    // Edges are rounded first and the size is their difference, so rectangles sharing an edge
    // still share it in whole pixels. An x range of 10.4 to 20.6 gives x 10 and width 11.
    t["rect"] = {x, top, std::lround(v.rect.xMax()) - x, std::lround(static_cast<float>(screenHeight) - v.rect.y) - top};
    t["button"] = v.button;
    t["interactable"] = v.interactable;
    list.push_back(std::move(t));
  }
  j["texts"] = std::move(list);
  // Texts are checked UTF-8 where players type them; anything else that slipped through is
  // shown with replacement characters rather than ending the dump.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string UiQuery::Listing(const std::vector<VisibleText>& texts, size_t max) {
  if (texts.empty()) return "(none)";
  std::string s;
  for (size_t i = 0; i < texts.size() && i < max; ++i) {
    std::string t(Trim(texts[i].text));
    // Lengths are in bytes: 37 plus three dots makes 40. If byte 37 continues a UTF-8 character,
    // the cut moves back to that character's first byte and drops it whole.
    if (t.size() > 40) {
      size_t cut = 37;
      while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;  // whole characters
      t = t.substr(0, cut) + "...";
    }
    for (char& c : t)
      if (c == '\n') c = ' ';
    s += (i ? ", " : "") + Quoted(t);
  }
  // With 20 texts and a max of 16 this adds "and 4 more".
  if (texts.size() > max) s += " and " + std::to_string(texts.size() - max) + " more";
  return s;
}

}  // namespace automation
