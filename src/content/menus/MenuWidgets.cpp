#include "content/menus/MenuWidgets.h"

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"

using namespace engine;

Transform* MenuWidgets::Canvas(const char* name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  RectTransform::GetOrAdd(go);
  // The engine:: prefix is needed because inside this class plain Canvas names this method.
  go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  CanvasScaler* scaler = go->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  return go->transform();
}

RectTransform* MenuWidgets::Box(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  RectTransform* r = RectTransform::Create(name, parent);
  // With anchor and pivot at the same point, `pos` is the distance between matching edges: {0.5,
  // 1} with {0, -24} puts the top edge 24 units below the parent's top, and {0.5, 0} with {0, 30}
  // puts the bottom edge 30 above its bottom.
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

RectTransform* MenuWidgets::Fill(const char* name, Transform* parent) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  // With stretched anchors this is the difference from the parent's size, so zero means equal and
  // a negative value insets.
  r->sizeDelta = {0, 0};
  return r;
}

Text* MenuWidgets::Label(RectTransform* r, std::string text, int size, TextAnchor align, Color color) {
  Text* t = r->gameObject()->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  // Lets a press on a caption through to the button or panel behind it.
  t->raycastTarget = false;
  return t;
}

Text* MenuWidgets::ShadowLabel(RectTransform* r, std::string text, int size, TextAnchor align, Color color) {
  // The shadow is made first so that it is drawn beneath the text. At size 80 it is shifted by 80
  // x 0.06 + 1 = 5.8 units.
  RectTransform* shadow = Fill("Shadow", r->transform());
  const float off = static_cast<float>(size) * 0.06f + 1.0f;
  shadow->anchoredPosition = {off, -off};
  // Takes a copy of the string; the move below must come second or the shadow would be empty. Only
  // the front label is returned, so changing its text later leaves the shadow's as it was.
  Label(shadow, text, size, align, {0.0f, 0.0f, 0.0f, 0.7f});
  return Label(Fill("Text", r->transform()), std::move(text), size, align, color);
}

Image* MenuWidgets::Panel(RectTransform* r, Color color) {
  Image* img = r->gameObject()->AddComponent<Image>();
  img->color = color;
  return img;
}

Button* MenuWidgets::MakeButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                                const std::string& caption, std::function<void()> onClick, Style style) {
  RectTransform* r = Box(name, parent, anchor, pos, size);
  Image* bg = Panel(r, style == Style::Primary ? kAccent : kQuiet);
  Button* b = r->gameObject()->AddComponent<Button>();
  b->targetGraphic = bg;
  b->onClick.AddListener(std::move(onClick));
  if (!caption.empty())
    Label(Fill("Caption", r->transform()), caption, 30, TextAnchor::MiddleCenter,
          style == Style::Primary ? kInk : Color::white());
  return b;
}

// Gives null for a null button or one without a "Caption" child, so a caller unsure of its button
// has to check.
Text* MenuWidgets::CaptionOf(Button* button) {
  Transform* c = button ? button->transform()->Find("Caption") : nullptr;
  return c ? c->gameObject()->GetComponent<Text>() : nullptr;
}

RectTransform* MenuWidgets::Highlight(Transform* parent) {
  RectTransform* h = Fill("Highlight", parent);
  constexpr float k = 5;  // bar thickness, canvas units
  const Color c{1.0f, 0.95f, 0.75f, 1.0f};
  struct Edge {
    const char* name;
    Vector2 min, max, size;
  };
  const Edge edges[] = {{"Top", {0, 1}, {1, 1}, {0, k}},
                        {"Bottom", {0, 0}, {1, 0}, {0, k}},
                        {"Left", {0, 0}, {0, 1}, {k, 0}},
                        {"Right", {1, 0}, {1, 1}, {k, 0}}};
  // A dark line along the inside of the light one, so the outline shows on light rows and
  // panels as well as on the dark screens.
  constexpr float kInner = 3;
  const Color dark{0.10f, 0.08f, 0.06f, 1.0f};
  for (const Edge& e : edges) {
    RectTransform* bar = RectTransform::Create(e.name, h->transform());
    bar->anchorMin = e.min;
    bar->anchorMax = e.max;
    bar->pivot = {0.5f, 0.5f};
    bar->sizeDelta = e.size;
    Panel(bar, c)->raycastTarget = false;
    RectTransform* inner = RectTransform::Create("Inner", h->transform());
    inner->anchorMin = e.min;
    inner->anchorMax = e.max;
    inner->pivot = {0.5f, 0.5f};
    const bool across = e.size.y > 0;  // the top and bottom edges
    const float in = (k + kInner) * 0.5f;
    inner->anchoredPosition = across ? Vector2(0, e.min.y > 0.5f ? -in : in) : Vector2(e.min.x > 0.5f ? -in : in, 0);
    inner->sizeDelta = across ? Vector2(-k, kInner) : Vector2(kInner, -k);
    Panel(inner, dark)->raycastTarget = false;
  }
  h->gameObject()->SetActive(false);
  return h;
}

MenuWidgets::LoadingScreen MenuWidgets::MakeLoadingScreen(Transform* canvas, const std::string& hint) {
  LoadingScreen out;
  RectTransform* whole = Fill("LoadingScreen", canvas);
  Panel(whole, kBackdrop);  // catches every press while it shows
  Transform* w = whole->transform();
  Label(Box("Loading", w, {0.5f, 0.5f}, {0, 120}, {900, 50}), "LOADING", 30, TextAnchor::MiddleCenter, kSoftText);
  out.caption = Label(Box("SceneName", w, {0.5f, 0.5f}, {0, 50}, {1000, 90}), "", 64, TextAnchor::MiddleCenter, kAccent);
  RectTransform* track = Box("Bar", w, {0.5f, 0.5f}, {0, -40}, {640, 34});
  Panel(track, {0.22f, 0.27f, 0.38f, 1.0f});
  RectTransform* inner = Fill("Inner", track->transform());
  // Leaves a 5-unit rim of the track showing: 640 x 34 becomes 630 x 24.
  inner->sizeDelta = {-10, -10};
  RectTransform* fill = Fill("Fill", inner->transform());
  Panel(fill, kAccent)->raycastTarget = false;
  Slider* slider = track->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  // The slider only displays progress, so the player can't drag it; the start value is set without
  // calling its listeners.
  slider->setInteractable(false);
  slider->SetValueWithoutNotify(0.0f);
  out.slider = slider;
  Text* tip = Label(Box("Hint", w, {0.5f, 0.5f}, {0, -120}, {1000, 80}), hint, 26, TextAnchor::MiddleCenter, kSoftText);
  tip->wrap = true;
  // Hidden only once it is complete; the pointers handed out still refer to the inactive objects,
  // and the caller's loading component can show them.
  whole->gameObject()->SetActive(false);
  out.screen = whole->gameObject();
  return out;
}
