#include "platform/ui/UiSystem.h"

// Sections: frame, layout and the lists, raycasts, pointers, event dispatch, selection and
// text input, immediate-mode labels, registration.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UiTypeCache.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rect ScreenRect() {
  return Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// The live UI behaviour of `c`, or null.
UIBehaviour* AsLiveUi(Component* c) {
  // The kind bits have to be tested first: they are what makes the static_cast below valid.
  if (!(UiTypeCache::Kinds(c) & ui_kind::kUIBehaviour)) return nullptr;
  auto* u = static_cast<UIBehaviour*>(c);
  return u->isActiveAndEnabled() ? u : nullptr;
}

}  // namespace

UiSystem::UiSystem() {
  // These are starting capacities, not limits. A vector that outgrows its own keeps the larger
  // buffer.
  m_Canvases.reserve(16);
  m_Sorted.reserve(16);
  m_ScrollRects.reserve(8);
  m_Hits.reserve(256);
  m_Draw.reserve(256);
  m_Labels.reserve(8);
  m_Mouse.id = -1;
  m_Mouse.used = true;
}

UiSystem::~UiSystem() = default;

void UiSystem::setTextScale(float scale) {
  // The finite test comes first because std::clamp hands a NaN straight back. NaN and infinity
  // become 1, while 3 becomes 2 and 0.1 becomes 0.5.
  m_TextScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
}

namespace {
// Glyphs of the longest word (spaces and line breaks part words) or, with `words` false,
// of the longest line.
int LongestRun(std::string_view s, bool words) {
  int longest = 0, run = 0;
  for (unsigned char c : s) {
    if (c == '\n' || (words && c == ' ')) {
      run = 0;
      continue;
    }
    // UTF-8 continuation bytes (binary 10xxxxxx) are skipped, so a character of several bytes
    // counts once.
    if ((c & 0xC0) != 0x80) longest = std::max(longest, ++run);
  }
  return longest;
}
}  // namespace

float UiSystem::TextScaleFor(const Text& t, const Vector2& size) const {
  if (m_TextScale <= 1.0f || t.fontSize <= 0 || t.text.empty() || size.x <= 0) return m_TextScale;
  // Drawn glyphs run wider than layout's estimate (digits and capitals most): room to spare.
  constexpr float kSpare = 1.2f;
  const float base = static_cast<float>(t.fontSize);
  float scale = m_TextScale;
  // Each line (each word of a wrapped label) fits the width.
  if (const int glyphs = LongestRun(t.text, t.wrap); glyphs > 0)
    scale = std::min(scale, size.x / (static_cast<float>(glyphs) * Text::kGlyphAdvance * base * kSpare));
  if (t.wrap) {
    // A wrapped label keeps its lines, or takes more only while they fit its height (a
    // mission's text in its two-line box grows; a button's caption stays on its line).
    const int lines = t.LineCount(size.x);
    const float step = (m_TextScale - 1.0f) / 4.0f;
    const float lineHeight = Text::kLineHeight * t.lineSpacing * base;
    while (scale > 1.0f) {
      const int n = t.LineCount(size.x / (scale * kSpare));
      if (n <= lines || static_cast<float>(n) * lineHeight * scale * kSpare <= size.y) break;
      scale = std::max(1.0f, scale - step);
    }
  }
  return std::max(1.0f, scale);
}

// ---- frame ----

void UiSystem::Animate(float) {
  m_LabelCount = 0;
  // This must come before ProcessPointers, which raycasts into m_Hits: whatever moved during
  // Update has to be placed before a press is matched to it.
  Walk(false);
  ProcessPointers();
  if (InputField* f = m_Focused.get()) {
    // A focused field that was switched off loses the focus here instead of typing.
    // ClearFocusedField tells the text input listener but doesn't call back into the field.
    if (f->isActiveAndEnabled())
      f->ProcessTyping();
    else
      ClearFocusedField(f);
  }
  // Lists move on real time (a paused game still scrolls), capped like the game clock.
  const float dt = std::min(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
  // A list's value listeners may switch lists off and on: one removed meanwhile leaves a
  // hole, one added (again) waits for the next frame.
  m_ScrollWalk = true;
  // The count is fixed up front, and the loop uses indices because a listener that registers a
  // list can make the vector reallocate.
  const size_t lists = m_ScrollRects.size();
  for (size_t i = 0; i < lists; ++i)
    if (ScrollRect* s = m_ScrollRects[i]) s->UpdateScroll(dt);
  m_ScrollWalk = false;
  // The holes are removed only once the loop is done, since erasing earlier would shift lists
  // under the index. The remaining lists keep their order.
  m_ScrollRects.erase(std::remove(m_ScrollRects.begin(), m_ScrollRects.end(), nullptr), m_ScrollRects.end());
}

void UiSystem::Render() { Walk(true); }

// ---- layout and the lists ----

void UiSystem::Walk(bool draw) {
  // Each walk replaces the hits, but the draw count is reset only when drawing, so Animate leaves
  // the last draw list readable.
  m_Hits.clear();
  if (draw) m_DrawCount = 0;

  // Root canvases in draw order: insertion sort (few canvases; std::stable_sort would
  // allocate a buffer).
  m_Sorted.clear();
  for (Canvas* c : m_Canvases) {
    if (!c->isActiveAndEnabled() || c->gameObject()->isMarkedForDestroy() || !c->isRootCanvas()) continue;
    m_Sorted.push_back(c);
    for (size_t i = m_Sorted.size() - 1; i > 0; --i) {
      Canvas* a = m_Sorted[i - 1];
      Canvas* b = m_Sorted[i];
      // The new canvas moves back past each one that belongs above it. Canvases with order/serial
      // 0/1, 5/2 and 0/3 end up as 0/1, 0/3, 5/2, and the last is on top.
      const bool after = a->sortingOrder > b->sortingOrder ||
                         (a->sortingOrder == b->sortingOrder && a->m_EnableSerial > b->m_EnableSerial);
      if (!after) break;
      std::swap(m_Sorted[i - 1], m_Sorted[i]);
    }
  }

  const Rect screen = ScreenRect();
  for (Canvas* c : m_Sorted) {
    RectTransform* rt = RectTransform::GetOrAdd(c->gameObject());
    const RectTransform::Frame f = RectTransform::ScreenFrame(c->scaleFactor());
    // A root canvas's rectangle is driven: it is the screen.
    rt->anchorMin = rt->anchorMax = Vector2(0);
    // With both anchors at 0, sizeDelta is the full size and anchoredPosition is measured from the
    // lower-left corner, so a centred pivot sits at half the size: (640, 360) for a 1280 by 720
    // frame. Values set elsewhere are overwritten on each walk.
    rt->pivot = Vector2(0.5f);
    rt->sizeDelta = f.size;
    rt->anchoredPosition = f.size * 0.5f;
    Visit(c->gameObject(), f, screen, false, c->sortingOrder, draw);
  }

  // Slots left over from a longer list keep their buffers but give up their sprite, so an unused
  // slot holds no reference to a picture.
  if (draw)
    for (size_t i = m_DrawCount; i < m_Draw.size(); ++i) m_Draw[i].sprite.reset();
}

bool UiSystem::IsClipObject(const GameObject* go) const {
  // The null test is needed when a layout is run from inside a list's listener, while
  // m_ScrollRects may contain holes.
  for (const ScrollRect* s : m_ScrollRects)
    if (s && s->clipObject() == go) return true;
  return false;
}

void UiSystem::Visit(GameObject* go, const RectTransform::Frame& f, Rect clip, bool clipped, int order, bool draw) {
  if (IsClipObject(go)) {
    // The clip is passed by value, so narrowing it affects this object and its descendants but not
    // its siblings. Nested clip objects intersect, so an inner one can't reach outside an outer
    // one.
    clip = Intersect(clip, f.worldRect());
    clipped = true;
  }
  // The group has to run before the child loop, which computes frames from the rectangles the
  // group has placed.
  if (auto* group = UiTypeCache::FindLive<LayoutGroup>(go, ui_kind::kLayoutGroup)) group->SetLayout(f.size);
  for (size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->componentAt(i);
    if (!(UiTypeCache::Kinds(c) & ui_kind::kGraphic)) continue;
    auto* g = static_cast<Graphic*>(c);
    if (g->isActiveAndEnabled()) Emit(g, f, clip, clipped, order, draw);
  }

  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    // activeSelf is enough here: the walk starts at active canvases and never enters an inactive
    // object, so the ancestors are already known to be active.
    if (!child->activeSelf() || child->isMarkedForDestroy()) continue;
    // A disabled nested canvas hides its whole subtree. An enabled one is visited in place and
    // passes on the root's sorting order, not its own.
    if (const Canvas* nested = UiTypeCache::Find<Canvas>(child, ui_kind::kCanvas); nested && !nested->enabled()) continue;
    RectTransform::Frame cf = f;  // an object without a rectangle passes its parent's on
    if (auto* crt = UiTypeCache::Find<RectTransform>(child, ui_kind::kRectTransform)) {
      // A rectangle's size is sizeDelta plus the parent's size times the anchor span, so the
      // fitter solves for sizeDelta. A preferred width of 120 in a parent 200 wide with anchors 0
      // to 0.5 gives 120 - 100 = 20. This must precede ChildFrame, which reads the result.
      if (const auto* fit = UiTypeCache::FindLive<ContentSizeFitter>(child, ui_kind::kContentSizeFitter))
        for (int a = 0; a < 2; ++a)
          if (fit->fits(a))
            crt->sizeDelta[a] = LayoutUtility::GetPreferredSize(*crt, f.size, a) - f.size[a] * (crt->anchorMax[a] - crt->anchorMin[a]);
      cf = RectTransform::ChildFrame(f, *crt);
    }
    Visit(child, cf, clip, clipped, order, draw);
  }
}

bool UiSystem::CoversOpaquely(const Rect& screen) const {
  for (const UiDrawItem& it : drawList()) {
    // A picture may have clear pixels; only plain panels are known to hide what is behind.
    if (it.kind != UiDrawItem::Kind::Image || it.sprite || it.color.a < 1.0f) continue;
    const Rect shown = Intersect(it.rect, it.clip);
    if (shown.xMin() <= screen.xMin() + 0.5f && shown.yMin() <= screen.yMin() + 0.5f &&
        shown.xMax() >= screen.xMax() - 0.5f && shown.yMax() >= screen.yMax() - 0.5f)
      return true;
  }
  return false;
}

// A reused slot still holds its previous contents, so the caller must set each field that its kind
// uses. The reference lasts only until the next call, which may grow the vector.
UiDrawItem& UiSystem::NextDrawItem() {
  if (m_DrawCount == m_Draw.size()) m_Draw.emplace_back();
  return m_Draw[m_DrawCount++];
}

void UiSystem::Emit(Graphic* g, const RectTransform::Frame& f, const Rect& clip, bool clipped, int order, bool draw) {
  const Rect wr = f.worldRect();
  if (g->raycastTarget) {
    const Rect hr = clipped ? Intersect(wr, clip) : wr;
    if (hr.width > 0 && hr.height > 0) m_Hits.push_back(Hit{g->id(), hr});
  }
  if (!draw) return;
  if (g->kind() == Graphic::Kind::Image) {
    const auto* img = static_cast<const Image*>(g);
    Rect r;
    Vector2 uv0, uv1;
    if (!img->ComputeDrawRect(wr, f.pivot, r, uv0, uv1)) return;
    UiDrawItem& it = NextDrawItem();
    it.kind = UiDrawItem::Kind::Image;
    it.graphic = g->id();
    it.sortingOrder = order;
    it.rect = r;
    it.clip = clip;
    it.color = g->drawColor();
    it.sprite = img->activeSprite();
    it.uvMin = uv0;
    it.uvMax = uv1;
    it.text.clear();
    it.caret = -1;
    it.selectionBegin = it.selectionEnd = 0;
    it.outlineWidth = 0;
    return;
  }
  const auto* txt = static_cast<const Text*>(g);
  const InputField* field = m_Focused.get();
  const bool caret = field && field->textComponent.get() == txt;
  const float textScale = m_TextScale == 1.0f ? 1.0f : TextScaleFor(*txt, f.size);
  const float fontPixels = static_cast<float>(txt->fontSize) * std::fabs(f.scale.y) * textScale;
  // Empty text (unless a caret shows) and text scaled to nothing draw nothing.
  if ((txt->text.empty() && !caret) || fontPixels <= 0) return;
  UiDrawItem& it = NextDrawItem();
  it.kind = UiDrawItem::Kind::Text;
  it.graphic = g->id();
  it.sortingOrder = order;
  it.rect = wr;
  it.clip = clip;
  it.color = g->drawColor();
  it.sprite.reset();
  it.text.assign(txt->text);
  it.fontSize = fontPixels;
  it.alignment = txt->alignment;
  it.wrap = txt->wrap;
  it.lineSpacing = txt->lineSpacing;
  // A selected text shows its highlight and no caret.
  const bool selected = caret && field->allSelected();
  it.caret = caret && !selected ? static_cast<int>(std::min(field->caretByteOffset(), txt->text.size())) : -1;
  it.selectionBegin = 0;
  it.selectionEnd = selected ? static_cast<int>(txt->text.size()) : 0;
  it.outlineColor = txt->outlineColor;
  it.outlineColor.a *= it.color.a;
  it.outlineWidth =
      it.outlineColor.a > 0 ? std::max(0.0f, txt->outlineWidth * std::fabs(f.scale.y) * textScale) : 0.0f;
}

// ---- raycasts ----

GameObject* UiSystem::Raycast(const Vector2& screen) const {
  for (size_t i = m_Hits.size(); i-- > 0;) {
    const Hit& h = m_Hits[i];
    if (!h.rect.Contains(screen)) continue;
    // The list is from the latest layout; a graphic switched off or destroyed since then
    // no longer catches anything.
    // The id was a graphic's, and a slot never comes back under the same generation.
    auto* g = static_cast<Graphic*>(ObjectRegistry::Resolve(h.graphic));
    // A target that no longer counts doesn't end the search; the loop goes on to whatever lies
    // beneath it.
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || g->gameObject()->isMarkedForDestroy()) continue;
    return g->gameObject();
  }
  return nullptr;
}

bool UiSystem::IsPointerOverGameObject(int pointerId) const {
  // Any negative id means the mouse. A touch id that isn't present this frame gives false.
  if (pointerId < 0) return Raycast(Input::mousePosition()) != nullptr;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.fingerId == pointerId) return Raycast(t.position) != nullptr;
  }
  return false;
}

bool UiSystem::IsAnyPointerOverGameObject() const {
  const int n = Input::touchCount();
  // The mouse position is consulted only when there are no touches.
  if (n == 0) return Raycast(Input::mousePosition()) != nullptr;
  for (int i = 0; i < n; ++i)
    if (Raycast(Input::GetTouch(i).position)) return true;
  return false;
}

// ---- pointers ----

UiSystem::Pointer* UiSystem::FindTouch(int fingerId) {
  for (Pointer& p : m_Touches)
    if (p.used && p.id == fingerId) return &p;
  return nullptr;
}

UiSystem::Pointer* UiSystem::NewTouch(int fingerId) {
  for (Pointer& p : m_Touches)
    if (!p.used) {
      // Resetting the slot keeps the previous finger's handles and flags from leaking into the new
      // touch.
      p = Pointer{};
      p.id = fingerId;
      p.used = true;
      return &p;
    }
  return nullptr;  // more fingers than slots: the extra ones are not routed
}

void UiSystem::ProcessPointers() {
  // Touches. A touch first seen after it began (the UI came up mid-gesture) is not routed.
  std::array<bool, 16> seen{};
  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const Touch& t = Input::GetTouch(i);
    Pointer* p = FindTouch(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // The old press is closed as cancelled, so its object hears the release but no click, and
        // the same slot then takes the new press.
        if (p) Release(*p, p->position, true, false);  // a finger id reused without an end
        if (!p) p = NewTouch(t.fingerId);
        if (!p) break;
        Press(*p, t.position);
        // The pointer's offset in the array is its slot number. Slots still in use but unmarked
        // after this loop are treated as lost touches.
        seen[static_cast<size_t>(p - m_Touches.data())] = true;
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (!p) break;
        Move(*p, t.position, true);
        seen[static_cast<size_t>(p - m_Touches.data())] = true;
        break;
      case TouchPhase::Ended:
        if (!p) break;
        // Moving first lets the last stretch of the gesture update the hover and send its drag
        // events before the release ends them.
        Move(*p, t.position, true);
        Release(*p, t.position, false, false);
        p->used = false;
        break;
      case TouchPhase::Canceled:
        if (!p) break;
        Release(*p, p->position, true, false);
        p->used = false;
        break;
    }
  }
  for (size_t i = 0; i < m_Touches.size(); ++i) {
    Pointer& p = m_Touches[i];
    if (p.used && !seen[i]) {  // vanished without an end
      Release(p, p.position, true, false);
      p.used = false;
    }
  }

  // The mouse.
  const Vector2 mp = Input::mousePosition();
  if (!m_MouseSeen && (mp != Vector2(0) || Input::GetMouseButton(0))) m_MouseSeen = true;
  if (Input::GetMouseButtonDown(0) && n == 0 && !m_Mouse.pressed)
    Press(m_Mouse, mp);
  else if (m_MouseSeen)
    Move(m_Mouse, mp, true);
  // A button pressed and let go within one frame is both pressed and released here, so a quick
  // click isn't lost. Testing the held state as well ends a press whose up event never arrived.
  // The mouse keeps its hover, unlike a lifted finger.
  if (m_Mouse.pressed && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))) Release(m_Mouse, mp, false, true);

  const Vector2 wheel = Input::mouseScrollDelta();
  if (wheel != Vector2(0)) {
    GameObject* hit = Raycast(mp);
    // The wheel goes to the nearest object at or above the hit that takes kScroll, so it works
    // over a row inside a list.
    if (GameObject* h = GetEventHandler(hit, ui_event::kScroll)) {
      PointerEventData e = MakeEvent(m_Mouse, hit);
      e.scrollDelta = wheel;
      Execute(h, ui_event::kScroll, e);
    }
  }
}

PointerEventData UiSystem::MakeEvent(const Pointer& p, GameObject* enter) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = p.position;
  e.delta = p.delta;
  e.pressPosition = p.pressPosition;
  e.dragging = p.dragging;
  e.eligibleForClick = p.eligibleForClick;
  e.useDragThreshold = p.useDragThreshold;
  e.pointerEnter = enter;
  e.pointerPress = p.press.get();
  e.pointerDrag = p.drag.get();
  return e;
}

void UiSystem::Press(Pointer& p, const Vector2& pos) {
  p.pressed = true;
  p.dragging = false;
  p.eligibleForClick = true;
  p.useDragThreshold = true;
  p.position = p.pressPosition = pos;
  p.delta = Vector2(0);
  GameObject* hit = Raycast(pos);
  // Hover is updated first so that a touched object hears OnPointerEnter before OnPointerDown.
  UpdateHover(p, hit);

  // A press away from the selected object deselects it (a focused field ends its edit);
  // a selectable widget that takes the press selects itself.
  if (GetEventHandler(hit, ui_event::kSelect) != m_Selected.get()) SetSelectedGameObject(nullptr);

  PointerEventData e = MakeEvent(p, hit);
  // An object that takes only clicks is still remembered as the press, or Release would have
  // nothing to compare with. A child that takes kDown but not kClick captures the press, so its
  // parent isn't clicked.
  GameObject* press = GetEventHandler(hit, ui_event::kDown);
  if (press)
    Execute(press, ui_event::kDown, e);
  else
    press = GetEventHandler(hit, ui_event::kClick);
  p.press = press;

  GameObject* drag = GetEventHandler(hit, ui_event::kDrag);
  p.drag = drag;
  if (drag) {
    // The event was built before these two were known, so they are filled in by hand. The handler
    // may change useDragThreshold in the event, and the value is copied back afterwards.
    e.pointerPress = press;
    e.pointerDrag = drag;
    Execute(drag, ui_event::kInitializePotentialDrag, e);
    p.useDragThreshold = e.useDragThreshold;
  }
}

void UiSystem::Move(Pointer& p, const Vector2& pos, bool hover) {
  p.delta = pos - p.position;
  p.position = pos;
  if (hover) UpdateHover(p, Raycast(pos));
  if (!p.pressed) return;
  GameObject* drag = p.drag.get();
  if (!drag) return;
  const bool moving = p.delta != Vector2(0);
  if (!p.dragging && moving) {
    const Vector2 d = pos - p.pressPosition;
    // Squared lengths are compared, which avoids a square root: with a threshold of 10, a move of
    // (6, 8) gives 100 >= 100 and starts the drag.
    if (!p.useDragThreshold || glm::dot(d, d) >= pixelDragThreshold * pixelDragThreshold) {
      PointerEventData e = MakeEvent(p, p.enter.get());
      Execute(drag, ui_event::kBeginDrag, e);
      p.dragging = true;
      // A press that turned into a drag of something else no longer clicks.
      GameObject* press = p.press.get();
      // A button inside a scrolling list is released here without a click. When one object takes
      // both the press and the drag it stays eligible, and can still click if released over
      // itself.
      if (press != drag) {
        if (press) Execute(press, ui_event::kUp, e);
        p.eligibleForClick = false;
        p.press.reset();
      }
    }
  }
  if (p.dragging && moving) {
    // A fresh event is built because dragging may just have turned true, so the frame that starts
    // a drag sends kBeginDrag and then kDrag.
    PointerEventData e = MakeEvent(p, p.enter.get());
    Execute(drag, ui_event::kDrag, e);
  }
}

void UiSystem::Release(Pointer& p, const Vector2& pos, bool cancelled, bool keepHover) {
  p.delta = pos - p.position;
  p.position = pos;
  GameObject* hit = Raycast(pos);
  // The event is built before the flags are cleared, so the handlers for up, click and end of drag
  // can see whether the pointer was dragging.
  PointerEventData e = MakeEvent(p, hit);
  GameObject* press = p.press.get();
  if (press) Execute(press, ui_event::kUp, e);
  if (!cancelled && press && p.eligibleForClick && GetEventHandler(hit, ui_event::kClick) == press)
    Execute(press, ui_event::kClick, e);
  if (GameObject* drag = p.drag.get(); drag && p.dragging) Execute(drag, ui_event::kEndDrag, e);
  p.pressed = p.dragging = p.eligibleForClick = false;
  p.press.reset();
  p.drag.reset();
  UpdateHover(p, keepHover ? hit : nullptr);
}

void UiSystem::UpdateHover(Pointer& p, GameObject* enter) {
  GameObject* old = p.enter.get();
  if (old == enter) return;
  PointerEventData e = MakeEvent(p, enter);
  // Objects above both keep the pointer: only the branches below the common ancestor hear
  // of the change.
  GameObject* common = nullptr;
  // Going from a label in button A to button B under the same panel, the label and A hear the exit
  // and B the enter, while the panel hears nothing. With no common ancestor both chains run up to
  // their roots.
  if (old && enter)
    for (Transform* t = old->transform(); t; t = t->parent())
      if (enter->transform()->IsChildOf(t)) {
        common = t->gameObject();
        break;
      }
  for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
    Execute(t->gameObject(), ui_event::kExit, e);
  p.enter = enter;
  for (Transform* t = enter ? enter->transform() : nullptr; t && t->gameObject() != common; t = t->parent())
    Execute(t->gameObject(), ui_event::kEnter, e);
}

// ---- event dispatch ----

GameObject* UiSystem::GetEventHandler(GameObject* start, uint32_t event) {
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i) {
      UIBehaviour* u = AsLiveUi(go->componentAt(i));
      // The mask is tested for any shared bit, and components that aren't live are passed over, so
      // a disabled widget lets the event go on to its parents.
      if (u && (u->handledEvents() & event)) return go;
    }
  }
  return nullptr;
}

bool UiSystem::Execute(GameObject* go, uint32_t event, PointerEventData& e) {
  if (!go) return false;
  // The id is copied now because a handler may destroy the object, after which go must not be
  // read.
  const ObjectId id = go->id();
  bool any = false;
  for (size_t i = 0; i < go->componentCount(); ++i) {
    UIBehaviour* u = AsLiveUi(go->componentAt(i));
    if (!u || !(u->handledEvents() & event)) continue;
    any = true;
    // Pass exactly one bit: a combined mask can get past the test above but matches no case, so no
    // handler would run.
    switch (event) {
      case ui_event::kEnter: u->OnPointerEnter(e); break;
      case ui_event::kExit: u->OnPointerExit(e); break;
      case ui_event::kDown: u->OnPointerDown(e); break;
      case ui_event::kUp: u->OnPointerUp(e); break;
      case ui_event::kClick: u->OnPointerClick(e); break;
      case ui_event::kInitializePotentialDrag: u->OnInitializePotentialDrag(e); break;
      case ui_event::kBeginDrag: u->OnBeginDrag(e); break;
      case ui_event::kDrag: u->OnDrag(e); break;
      case ui_event::kEndDrag: u->OnEndDrag(e); break;
      case ui_event::kScroll: u->OnScroll(e); break;
      case ui_event::kSelect: u->OnSelect(); break;
      case ui_event::kDeselect: u->OnDeselect(); break;
      default: break;
    }
    if (!ObjectRegistry::Resolve(id)) break;  // the handler destroyed the object at once
  }
  return any;
}

// ---- selection and text input ----

void UiSystem::SetSelectedGameObject(GameObject* go) {
  // A listener that selects while a selection change is being told is ignored: the
  // change in progress wins.
  if (m_Selecting) return;
  GameObject* old = m_Selected.get();
  if (old == go) return;
  m_Selecting = true;
  // The new selection is stored before either event goes out, so handlers that ask for the
  // selected object already see the new one. The old object is told first.
  m_Selected = go;
  PointerEventData e;
  if (old) Execute(old, ui_event::kDeselect, e);
  if (go) Execute(go, ui_event::kSelect, e);
  m_Selecting = false;
}

GameObject* UiSystem::selectedGameObject() const { return m_Selected.get(); }
InputField* UiSystem::focusedField() const { return m_Focused.get(); }

void UiSystem::ForgetSelected(GameObject* go) {
  // If the selection has already moved to another object, it is left alone.
  if (m_Selected.get() == go) m_Selected.reset();
}

Rect UiSystem::textInputRect() const {
  if (const InputField* f = m_Focused.get())
    if (const RectTransform* rt = f->rectTransform()) return rt->worldRect();
  return Rect();
}

void UiSystem::SetTextInputListener(std::function<void(bool, const Rect&)> listener) {
  // This replaces any earlier listener and doesn't call the new one; it first hears of the next
  // change. An empty function turns the reports off.
  m_TextInputListener = std::move(listener);
}

void UiSystem::SetFocusedField(InputField* field) {
  InputField* old = m_Focused.get();
  if (old == field) return;
  // The new focus is stored before the old field is deactivated. Should the old field call
  // ClearFocusedField from there, it is no longer the holder and the call does nothing, so the new
  // focus survives.
  m_Focused = field;
  if (old) old->DeactivateInputField();
  NotifyTextInput();
}

void UiSystem::ClearFocusedField(InputField* field) {
  // Only the field that holds the focus can clear it, so a late call from another field is
  // harmless.
  if (m_Focused.get() != field) return;
  m_Focused.reset();
  NotifyTextInput();
}

void UiSystem::NotifyTextInput() {
  // The listener is given the current state, so callers must update m_Focused before calling this.
  if (m_TextInputListener) m_TextInputListener(textInputActive(), textInputRect());
}

// ---- immediate-mode labels ----

void UiSystem::RecordLabel(const Rect& guiRect, std::string_view text, const GUIStyle& style) {
  if (m_LabelCount == m_Labels.size()) m_Labels.emplace_back();
  GuiLabel& l = m_Labels[m_LabelCount++];
  l.rect = guiRect;
  // The y axis is flipped from top-down to bottom-up: on a screen 720 high, a label at y 10 with
  // height 30 gets a lower edge at 720 - 10 - 30 = 680.
  l.screenRect = Rect(guiRect.x, static_cast<float>(Screen::height()) - guiRect.y - guiRect.height, guiRect.width,
                      guiRect.height);
  l.text.assign(text);
  l.style = style;
  if (l.style.fontSize <= 0) l.style.fontSize = 12;
}

// ---- registration ----

void UiSystem::RegisterCanvas(Canvas* c) {
  // Registering twice changes nothing, not even the serial. Unregistering and registering again
  // gives a higher serial, which puts the canvas above others of equal order.
  if (std::find(m_Canvases.begin(), m_Canvases.end(), c) != m_Canvases.end()) return;
  c->m_EnableSerial = ++m_EnableSerial;
  m_Canvases.push_back(c);
}

void UiSystem::UnregisterCanvas(Canvas* c) {
  m_Canvases.erase(std::remove(m_Canvases.begin(), m_Canvases.end(), c), m_Canvases.end());
}

void UiSystem::RegisterScrollRect(ScrollRect* s) {
  if (std::find(m_ScrollRects.begin(), m_ScrollRects.end(), s) == m_ScrollRects.end()) m_ScrollRects.push_back(s);
}

void UiSystem::UnregisterScrollRect(ScrollRect* s) {
  if (m_ScrollWalk) {
    // Erasing here would shift the later lists down under Animate's index and one would miss its
    // update, so the entry is only nulled until the loop ends.
    std::replace(m_ScrollRects.begin(), m_ScrollRects.end(), s, static_cast<ScrollRect*>(nullptr));
    return;
  }
  m_ScrollRects.erase(std::remove(m_ScrollRects.begin(), m_ScrollRects.end(), s), m_ScrollRects.end());
}

}  // namespace engine
