/*
 * Builds the screen parts that a mesh scene needs: a canvas, a strip with a hint, a status line
 * and sometimes a menu button. Build comes first, because Panel needs the canvas object that it
 * returns. The small helpers place a rectangle and then put text or a button on it. What a scene
 * has to change later comes back as pointers: the status text from Build, the message and the
 * panel object from Panel.
 */
#include "content/mesh/MeshSceneUi.h"

#include "content/mesh/MenuReturn.h"
#include "content/menus/MenuWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

const Color kPanel{0.08f, 0.10f, 0.16f, 0.78f};
const Color kButton{0.98f, 0.70f, 0.16f, 1.0f};
const Color kInk{0.10f, 0.08f, 0.06f, 1.0f};

// The anchor serves as the pivot too, so `pos` is the offset between matching points of box and
// parent. Anchor {1, 1} with {-16, -16} puts the top right corner 16 units in from the parent's.
RectTransform* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

Text* Label(RectTransform* r, std::string text, int size, TextAnchor align) {
  Text* t = r->gameObject()->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = align;
  t->color = Color::white();
  // Text takes no presses, so one on a caption reaches the button underneath.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& caption, std::function<void()> onClick) {
  RectTransform* r = Box(name, parent, anchor, pos, size);
  Image* bg = r->gameObject()->AddComponent<Image>();
  bg->color = kButton;
  Button* b = r->gameObject()->AddComponent<Button>();
  // The button needs to know its image to show its states on it, so the image is added first.
  b->targetGraphic = bg;
  b->onClick.AddListener(std::move(onClick));
  RectTransform* c = RectTransform::Create("Caption", r->transform());
  // Anchors from corner to corner with no extra size make the caption exactly as large as the
  // button.
  c->anchorMin = {0, 0};
  c->anchorMax = {1, 1};
  c->sizeDelta = {0, 0};
  Label(c, caption, 30, TextAnchor::MiddleCenter)->color = kInk;
  return b;
}

}  // namespace

MeshSceneUi::Parts MeshSceneUi::Build(const std::string& hint) {
  GameObject* canvasObj = GameObject::Create("Canvas");
  RectTransform::GetOrAdd(canvasObj);
  canvasObj->AddComponent<Canvas>()->sortingOrder = 10;
  CanvasScaler* scaler = canvasObj->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Halfway between fitting the width and fitting the height, so neither shape of screen decides
  // alone.
  scaler->matchWidthOrHeight = 0.5f;
  // Sits on the canvas and not on the menu button, so the back keys do not depend on that button
  // being made.
  canvasObj->AddComponent<MenuReturn>();
  Transform* root = canvasObj->transform();

  // Across the bottom of any screen; the hint wraps onto a second line on a narrow one.
  RectTransform* strip = RectTransform::Create("HintStrip", root);
  strip->anchorMin = {0, 0};
  strip->anchorMax = {1, 0};
  strip->pivot = {0.5f, 0};
  strip->anchoredPosition = {0, 10};
  // The width is relative to the canvas, as the anchors span it: 24 less leaves 12 units free on
  // each side. The height is a plain 72, because both anchors are at the bottom.
  strip->sizeDelta = {-24, 72};
  strip->gameObject()->AddComponent<Image>()->color = kPanel;
  RectTransform* hintRect = RectTransform::Create("Hint", strip->transform());
  hintRect->anchorMin = {0, 0};
  hintRect->anchorMax = {1, 1};
  hintRect->sizeDelta = {-24, 0};
  Label(hintRect, hint, 26, TextAnchor::MiddleCenter)->wrap = true;

  Parts parts;
  parts.canvas = canvasObj;
  // Over the light wall, the road and the crates: a dark outline keeps it readable.
  parts.status = Label(Box("Status", root, {0.5f, 1}, {0, -16}, {700, 56}), "", 40, TextAnchor::MiddleCenter);
  parts.status->outlineColor = {0.04f, 0.05f, 0.10f, 0.9f};
  parts.status->outlineWidth = 3;
  // In the top right corner, in the same style as every other scene's.
  if (MenuReturn::MenuListed())
    MenuWidgets::MakeButton("Menu", root, {1, 1}, {-16, -16}, {150, 66}, "Menu", [] { MenuReturn::Go(); },
                            MenuWidgets::Style::Secondary);
  return parts;
}

// Makes a hidden panel with a message and one button. The caller shows it by activating the
// returned object, and fills in the text through `message`, which may be null if it is not wanted.
GameObject* MeshSceneUi::Panel(GameObject* canvas, const std::string& name, Text** message,
                               const std::string& caption, std::function<void()> onClick) {
  RectTransform* panel = Box(name.c_str(), canvas->transform(), {0.5f, 0.5f}, {0, 20}, {680, 260});
  panel->gameObject()->AddComponent<Image>()->color = kPanel;
  Text* t = Label(Box("Message", panel->transform(), {0.5f, 1}, {0, -24}, {640, 120}), "", 40,
                  TextAnchor::MiddleCenter);
  if (message) *message = t;
  // The caption doubles as the name of the button's object.
  MakeButton(caption.c_str(), panel->transform(), {0.5f, 0}, {0, 28}, {320, 84}, caption, std::move(onClick));
  panel->gameObject()->SetActive(false);
  return panel->gameObject();
}
