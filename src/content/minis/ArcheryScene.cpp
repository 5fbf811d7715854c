#include "content/minis/ArcheryScene.h"

#include "content/minis/ArcheryScore.h"
#include "content/minis/ArcheryTarget.h"
#include "content/minis/KeyAim.h"
#include "content/minis/MiniArt.h"
#include "content/minis/MiniSceneUi.h"
#include "content/minis/MinisContent.h"
#include "content/minis/OrthoFit.h"
#include "minis/bow.h"
#include "platform/app/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

SpriteRenderer* Piece(const char* name, Transform* parent, SpritePtr sprite, Vector3 at, Vector3 scale, Color c,
                      int order) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->setLocalPosition(at);
  go->transform()->setLocalScale(scale);
  SpriteRenderer* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(sprite);
  sr->color = c;
  sr->sortingOrder = order;
  return sr;
}

}  // namespace

void ArcheryScene::Build() {
  Physics2D::setGravity({0, -9.81f});

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
  cam->transform()->setPosition({0, 0, -10});
  // The range runs from the mound's left edge (-8.6) to the far target's right one (7.56):
  // the box is centred on it with about 0.7 units to spare either side, which a tall phone,
  // where the width decides, keeps too (the mound stood cut at its left edge).
  OrthoFit* fit = cam->AddComponent<OrthoFit>();
  fit->focus = {-0.5f, 0};
  fit->halfWidth = 8.8f;
  fit->halfHeight = 4.4f;

  // The meadow: a hill far off, the ground (its volume stops every arrow that misses), the
  // bow's mound.
  GameObject* land = GameObject::Create("Land");
  Piece("Hill", land->transform(), MiniArt::Disc(128, 8), {3, -5.2f, 0}, {1.4f, 0.45f, 1}, {0.55f, 0.76f, 0.50f, 1}, -3);
  Piece("FarHill", land->transform(), MiniArt::Disc(128, 10), {-4, -4.8f, 0}, {1.2f, 0.4f, 1}, {0.60f, 0.80f, 0.56f, 1}, -4);
  // Deep enough to fill the bottom of a tall phone screen too.
  SpriteRenderer* groundArt =
      Piece("Ground", land->transform(), MiniArt::Block(8, 8, 8), {0, -23.5f, 0}, {300, 40, 1}, {0.30f, 0.60f, 0.28f, 1}, -2);
  groundArt->gameObject()->AddComponent<BoxCollider2D>()->setSize({1, 1});
  Piece("Mound", land->transform(), MiniArt::Disc(128, 64), {-7, -3.7f, 0}, {1.6f, 1.0f, 1}, {0.36f, 0.52f, 0.25f, 1}, -1);

  // The bow, and where its arrows leave: the shot point turns the arrow's x axis (its
  // flight axis) onto the bow's up axis.
  GameObject* bowObj = GameObject::Create("Bow");
  bowObj->transform()->setPosition({-7, -2.2f, 0});
  bowObj->AddComponent<SpriteRenderer>()->sprite = MiniArt::Bow(80);
  bowObj->GetComponent<SpriteRenderer>()->sortingOrder = 2;
  GameObject* shot = GameObject::Create("ShotPoint", bowObj->transform());
  shot->transform()->setLocalPosition({0, 0.1f, 0});
  shot->transform()->setLocalEulerAngles({0, 0, 90});
  bow* b = bowObj->AddComponent<bow>();
  b->arrow = MinisContent::Arrow();
  b->point = MinisContent::PathDot();
  b->shotPoint = shot->transform();
  b->launchForce = kLaunchSpeed;
  b->numberOfPoints = kPathDots;
  b->spaceBetweenPoints = kDotSpacing;
  bowObj->AddComponent<KeyAim>()->target = b;

  // The targets, each at its own distance, at random heights.
  GameObject* range = GameObject::Create("Targets");
  const float xs[kTargets] = {0.5f, 3.8f, 7.0f};
  for (int i = 0; i < kTargets; ++i) {
    GameObject* t = GameObject::Create("Target", range->transform());
    t->transform()->setPosition({xs[i], Random::Range(-2.5f, 3.0f), 0});
    SpriteRenderer* sr = t->AddComponent<SpriteRenderer>();
    sr->sprite = MiniArt::Target(128, 110);
    sr->sortingOrder = 1;
    t->AddComponent<CircleCollider2D>()->setRadius(0.56f);
    ArcheryTarget* target = t->AddComponent<ArcheryTarget>();
    target->minY = -2.5f;
    target->maxY = 3.0f;
  }

  MiniSceneUi::Parts ui = MiniSceneUi::Build("Aim with the pointer or ↑ ↓; click or tap to shoot the targets (or Space, A).");
  ui.status->text = "Hits: 0   Arrows: 0";
  ArcheryScore* score = GameObject::Create("Score")->AddComponent<ArcheryScore>();
  score->status = ui.status;
  score->shooter = b;
}
