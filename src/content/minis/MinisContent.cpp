/*
 * Makes the templates that mini-scenes copy, at most once per key. A public getter passes its key
 * and a builder to Template, which looks in the Addressables catalog first and runs the builder
 * only when nothing usable is found there. The builders capture nothing, since Template takes a
 * plain function pointer; that is why the key reaches them as an argument.
 */
#include "content/minis/MinisContent.h"

#include "content/minis/MiniArt.h"
#include "minis/Arrow3d.h"
#include "minis/arrow.h"
#include "platform/assets/Addressables.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"

using namespace engine;

namespace {

GameObject* MakeDot(const char* key, int diameter, Color color, int order, const char* tag) {
  GameObject* t = GameObject::CreateTemplate(key);
  t->setTag(tag);
  SpriteRenderer* sr = t->AddComponent<SpriteRenderer>();
  sr->sprite = MiniArt::Disc(diameter, 100);
  sr->color = color;
  sr->sortingOrder = order;
  return t;
}

}  // namespace

GameObject* MinisContent::Template(const char* key, GameObject* (*make)(const char* key)) {
  // A missing entry and one that is not a GameObject both give null in the cast, and both lead to
  // a new template registered under the key.
  if (auto* t = dynamic_cast<GameObject*>(Addressables::Peek(key))) return t;
  GameObject* t = make(key);
  Addressables::RegisterTemplate(key, t);
  return t;
}

GameObject* MinisContent::PaintDot() {
  return Template("Minis.PaintDot", [](const char* key) {
    return MakeDot(key, 28, Color(0.95f, 0.30f, 0.35f), 5, kDotTag);
  });
}

GameObject* MinisContent::InkDot() {
  return Template("Minis.InkDot", [](const char* key) {
    // Order 6 puts ink over paint, which has 5; path dots have 4 and the arrow 3.
    return MakeDot(key, 9, Color(0.12f, 0.12f, 0.20f), 6, kDotTag);
  });
}

GameObject* MinisContent::PathDot() {
  return Template("Minis.PathDot", [](const char* key) {
    // Left without kDotTag, so code that looks for painted dots by that tag passes these over.
    return MakeDot(key, 14, Color(1, 1, 1, 0.85f), 4, "Untagged");
  });
}

GameObject* MinisContent::WaveDot() {
  // A ball, not a flat dot: the wave's holder may be turned any way.
  return Template("Minis.WaveDot", [](const char* key) {
    GameObject* t = GameObject::CreateTemplate(key);
    t->AddComponent<MeshFilter>(PrimitiveMeshes::Sphere());
    t->AddComponent<MeshRenderer>()->setSharedMaterial(ShapeBuilder::Lit({0.15f, 0.45f, 0.85f}));
    return t;
  });
}

GameObject* MinisContent::Arrow() {
  return Template("Minis.Arrow", [](const char* key) {
    GameObject* t = GameObject::CreateTemplate(key);
    t->setTag("Arrow");
    SpriteRenderer* sr = t->AddComponent<SpriteRenderer>();
    sr->sprite = MiniArt::Arrow(100);
    sr->sortingOrder = 3;
    Rigidbody2D* rb = t->AddComponent<Rigidbody2D>();
    rb->setMass(0.1f);
    rb->setFreezeRotation(true);  // it turns along its flight itself
    // The volume sits at the head: an arrow hits with its point.
    CircleCollider2D* tip = t->AddComponent<CircleCollider2D>();
    tip->setRadius(0.07f);
    // Moves the circle 0.4 along the arrow's own x, so it stays at the head as the arrow turns.
    tip->setOffset({0.4f, 0});
    t->AddComponent<arrow>();
    t->AddComponent<Arrow3d>();
    return t;
  });
}
