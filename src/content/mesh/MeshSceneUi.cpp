#include "content/mesh/MeshSceneUi.h"

#include "content/mesh/MenuReturn.h"
#include "content/menus/MenuWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using W = MenuWidgets;

namespace {
const Color kPanel{0.08f, 0.10f, 0.16f, 0.78f};
}  // namespace

MeshSceneUi::Parts MeshSceneUi::Build(const std::string& hint) {
  Transform* root = W::Canvas("Canvas", 10);
  GameObject* canvasObj = root->gameObject();
  canvasObj->AddComponent<MenuReturn>();

  // Across the bottom of any screen; the hint wraps onto a second line on a narrow one.
  RectTransform* strip = RectTransform::Create("HintStrip", root);
  strip->anchorMin = {0, 0};
  strip->anchorMax = {1, 0};
  strip->pivot = {0.5f, 0};
  strip->anchoredPosition = {0, 10};
  strip->sizeDelta = {-24, 72};
  W::Panel(strip, kPanel);
  RectTransform* hintRect = W::Fill("Hint", strip->transform());
  hintRect->sizeDelta = {-24, 0};
  W::Label(hintRect, hint, 26, TextAnchor::MiddleCenter)->wrap = true;

  Parts parts;
  parts.canvas = canvasObj;
  // Over the light wall, the road and the crates: a dark outline keeps it readable.
  parts.status = W::Label(W::Box("Status", root, {0.5f, 1}, {0, -16}, {700, 56}), "", 40, TextAnchor::MiddleCenter);
  parts.status->outlineColor = W::kOutline;
  parts.status->outlineWidth = 3;
  // In the top right corner, in the same style as every other scene's.
  if (MenuReturn::MenuListed())
    W::MakeButton("Menu", root, {1, 1}, {-16, -16}, {150, 66}, "Menu", [] { MenuReturn::Go(); }, W::Style::Secondary);
  return parts;
}

GameObject* MeshSceneUi::Panel(GameObject* canvas, const std::string& name, Text** message,
                               const std::string& caption, std::function<void()> onClick) {
  RectTransform* panel = W::Box(name.c_str(), canvas->transform(), {0.5f, 0.5f}, {0, 20}, {680, 260});
  W::Panel(panel, kPanel);
  Text* t = W::Label(W::Box("Message", panel->transform(), {0.5f, 1}, {0, -24}, {640, 120}), "", 40,
                     TextAnchor::MiddleCenter);
  if (message) *message = t;
  W::MakeButton(caption.c_str(), panel->transform(), {0.5f, 0}, {0, 28}, {320, 84}, caption, std::move(onClick));
  panel->gameObject()->SetActive(false);
  return panel->gameObject();
}
