/*
 * Builds a scratch card and a paper board as world objects, then the painters, the coin and the
 * buttons that work on them. Build only creates and connects: TwoPanels places the two panels,
 * draw, paintGA and drag do the painting, and ScratchTools decides which of them the pointer
 * drives. The dot template is shared, since paintGA stamps from it while ScratchTools tints it.
 * ScratchTools gets its handles before the buttons that call it are made.
 */
#include "content/minis/ScratchScene.h"

#include "content/menus/MenuWidgets.h"
#include "content/minis/MiniArt.h"
#include "content/minis/MiniSceneUi.h"
#include "content/minis/MinisContent.h"
#include "content/minis/OrthoFit.h"
#include "content/minis/ScratchTools.h"
#include "content/minis/TwoPanels.h"
#include "minis/drag.h"
#include "minis/draw.h"
#include "minis/mousepos.h"
#include "minis/paintGA.h"
#include "minis/toolcontrol.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Returns the renderer so that the caller can tint it, scale it or add components to its object. A
// higher order draws on top: frame -1, prize and paper 0, scratch layer 1, pen 8 and its lead 9.
SpriteRenderer* Picture(const char* name, Transform* parent, SpritePtr sprite, int order) {
  GameObject* go = GameObject::Create(name, parent);
  SpriteRenderer* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(sprite);
  sr->sortingOrder = order;
  return sr;
}

}  // namespace

void ScratchScene::Build() {
  const float ppu = kPixelsPerUnit;
  // World size of a panel: 512 / 80 = 6.4 by 320 / 80 = 4 units. The collider, the board and the
  // layout all use it, so they stay in step with the card.
  const Vector2 size(kCardWidth / ppu, kCardHeight / ppu);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.16f, 0.22f, 0.26f, 1};
  cam->transform()->setPosition({0, 0, -10});
  OrthoFit* fit = cam->AddComponent<OrthoFit>();

  // The card: the prize below, the scratch layer over it with the volume the brush finds.
  GameObject* card = GameObject::Create("Card");
  Picture("Prize", card->transform(), MiniArt::SpriteOf(MiniArt::PrizePicture(kCardWidth, kCardHeight), ppu), 0);
  SpriteRenderer* layer =
      Picture("ScratchLayer", card->transform(), MiniArt::SpriteOf(MiniArt::ScratchLayer(kCardWidth, kCardHeight), ppu), 1);
  layer->gameObject()->AddComponent<BoxCollider2D>()->setSize(size);
  draw* scratch = layer->gameObject()->AddComponent<draw>();
  scratch->erSize = kBrush;

  // The board: white paper in a dark frame.
  GameObject* board = GameObject::Create("Board");
  // The 8-pixel square is 6.6 units wide at this scale, and the y scale of 4.2 / 6.6 brings its
  // height to 4.2. That leaves a 0.1 border around the 6.4 by 4 paper.
  SpriteRenderer* frame = Picture("Frame", board->transform(), MiniArt::Block(8, 8, 8 / (size.x + 0.2f)), -1);
  frame->transform()->setLocalScale({1, (size.y + 0.2f) / (size.x + 0.2f), 1});
  frame->color = {0.35f, 0.25f, 0.18f, 1};
  SpriteRenderer* paper = Picture("Paper", board->transform(), MiniArt::Block(8, 8, 8 / size.x), 0);
  paper->transform()->setLocalScale({1, size.y / size.x, 1});
  paper->color = {0.98f, 0.97f, 0.93f, 1};

  TwoPanels* layout = GameObject::Create("Layout")->AddComponent<TwoPanels>();
  layout->first = card->transform();
  layout->second = board->transform();
  layout->panelSize = size;
  layout->view = fit;

  // The painters: dots under the pointer, and the pen that follows it.
  GameObject* dotTemplate = MinisContent::PaintDot();
  paintGA* dots = GameObject::Create("Dots")->AddComponent<paintGA>();
  dots->baseDot = dotTemplate;
  dots->mouseleft = HeldButton::Primary();
  GameObject* pen = GameObject::Create("Pen");
  SpriteRenderer* body = Picture("Body", pen->transform(), MiniArt::Block(8, 60, 80), 8);
  body->color = {0.95f, 0.75f, 0.2f, 1};
  // The body is 60 / 80 = 0.75 long. Leaning 45 degrees, half of it reaches about 0.265 along each
  // axis, so this offset brings its lower end to the pen's origin, where the tip sits.
  body->transform()->setLocalPosition({0.26f, 0.26f, 0});
  body->transform()->setLocalEulerAngles({0, 0, -45});
  GameObject* tip = GameObject::Create("Tip", pen->transform());
  Picture("Lead", tip->transform(), MiniArt::Disc(10, 100), 9)->color = {0.12f, 0.12f, 0.2f, 1};
  drag* penDrag = pen->AddComponent<drag>();
  penDrag->baseDot = MinisContent::InkDot();
  penDrag->mouseleft = HeldButton::Primary();
  penDrag->obj = tip;

  MiniSceneUi::Parts ui = MiniSceneUi::Build("Rub the silver off with the coin. Dots and Pen paint where you press.");

  // The coin over everything, following the pointer; it catches no presses.
  RectTransform* coinRect = RectTransform::Create("Coin", ui.canvas);
  // With both anchors on one point, sizeDelta is the coin's actual size rather than a margin added
  // to the canvas.
  coinRect->anchorMin = coinRect->anchorMax = {0, 0};
  coinRect->sizeDelta = {64, 64};
  Image* coin = coinRect->gameObject()->AddComponent<Image>();
  coin->sprite = MiniArt::Coin(64);
  // The coin lies under the pointer, so as a raycast target it would come between the pointer and
  // the tool buttons.
  coin->raycastTarget = false;
  mousepos* follow = ui.canvas->gameObject()->AddComponent<mousepos>();
  follow->parentCanvasOfImageToMove = ui.canvas->gameObject()->GetComponent<Canvas>();
  follow->imageToMove = coin;

  GameObject* toolsObj = GameObject::Create("Tools");
  toolsObj->AddComponent<toolcontrol>();
  ScratchTools* tools = toolsObj->AddComponent<ScratchTools>();
  tools->card = scratch;
  tools->coin = coinRect->gameObject();
  tools->pen = pen;
  tools->dotTemplate = dotTemplate;
  tools->status = ui.status;
  tools->palette = {{0.95f, 0.30f, 0.35f, 1}, {0.20f, 0.55f, 0.95f, 1}, {0.25f, 0.75f, 0.35f, 1},
                    {0.98f, 0.75f, 0.15f, 1}, {0.60f, 0.35f, 0.85f, 1}};
  // The callbacks hold a handle and check it on each press, so a press after the tools are
  // destroyed does nothing.
  Handle<ScratchTools> t(tools);
  tools->scratchButton = MiniSceneUi::RowButton(ui, 0, 5, "Scratch", [t] {
    if (ScratchTools* s = t.get()) s->Select(ScratchTools::Tool::Scratch);
  });
  tools->dotsButton = MiniSceneUi::RowButton(ui, 1, 5, "Dots", [t] {
    if (ScratchTools* s = t.get()) s->Select(ScratchTools::Tool::Dots);
  });
  tools->penButton = MiniSceneUi::RowButton(ui, 2, 5, "Pen", [t] {
    if (ScratchTools* s = t.get()) s->Select(ScratchTools::Tool::Pen);
  });
  MiniSceneUi::RowButton(ui, 3, 5, "Clear", [t] {
    if (ScratchTools* s = t.get()) s->Clear();
  });
  MiniSceneUi::RowButton(ui, 4, 5, "New card", [] { SceneManager::LoadScene(kSceneName); });
}
