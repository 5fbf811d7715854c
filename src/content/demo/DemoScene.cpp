/*
 * Builds the whole demo scene in code: sky, fog and light, then the street segments, the runner,
 * the camera and the UI. The small helpers create one object each and hang it under a given
 * parent. The order matters where parts are wired together, since the runner takes a handle to the
 * street and the score label and the jump button need the runner. After Build returns,
 * DemoLaneRunner and the button's listener drive the play.
 */
#include "content/demo/DemoScene.h"

// Sections: look (sky, fog, light), street, runner, camera, UI.

#include <string>

#include "content/demo/DemoLaneRunner.h"
#include "content/demo/DemoStreet.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "platform/app/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

MaterialPtr Lit(const char* name, const Color& c) {
  auto m = Material::Create(ShaderKind::Lit, name);
  m->setColor(c);
  return m;
}

// Position and scale are relative to the parent, so moving a segment or the runner carries its
// shapes along. The material is shared, not copied: changing it recolours every shape that uses
// it.
GameObject* Shape(const char* name, const MeshPtr& mesh, const MaterialPtr& mat, Transform* parent,
                  const Vector3& pos, const Vector3& scale) {
  auto* go = GameObject::Create(name, parent);
  go->transform()->setLocalPosition(pos);
  go->transform()->setLocalScale(scale);
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
  return go;
}

// One point serves as both anchors and as the pivot, so the size is fixed and the position is the
// offset from the same point of the parent. The score's anchor {0, 1} with {18, -90} puts its top
// left corner 18 right of and 90 below the canvas's top left corner.
RectTransform* UiRect(const char* name, RectTransform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* rt = RectTransform::Create(name, parent->transform());
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

Text* Label(RectTransform* rt, const char* text, int size, TextAnchor align, const Color& c) {
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = c;
  // Text lets presses through, so a label does not block the button under it, and touching the
  // title or the score still counts as a gesture for the runner.
  t->raycastTarget = false;
  return t;
}

}  // namespace

void DemoScene::Build() {
  // ---- look ----
  auto sky = Material::Create(ShaderKind::Sky, "Demo Sky");
  sky->SetColor("_Tint", Color(0.42f, 0.62f, 0.92f));
  RenderSettings::setSkybox(sky);
  RenderSettings::setFog(true);
  RenderSettings::setFogMode(FogMode::Linear);
  // Fog is complete at 95, well before the camera's far plane at 140, so distant segments fade out
  // instead of being cut off.
  RenderSettings::setFogStartDistance(25);
  RenderSettings::setFogEndDistance(95);
  RenderSettings::setFogColor(Color(0.68f, 0.8f, 0.96f));
  RenderSettings::setAmbientLight(Color(0.45f, 0.45f, 0.52f));
  auto* sun = GameObject::Create("Sun");
  sun->transform()->setRotation(math::Euler(50, -35, 0));
  sun->AddComponent<Light>()->intensity = 0.85f;

  // ---- street ----
  const MeshPtr cube = PrimitiveMeshes::Cube();
  const MeshPtr fish = PrimitiveMeshes::Sphere();
  const MaterialPtr road = Lit("Road", Color(0.28f, 0.28f, 0.32f));
  const MaterialPtr walk = Lit("Sidewalk", Color(0.7f, 0.68f, 0.64f));
  const MaterialPtr stripe = Lit("Stripe", Color(0.95f, 0.95f, 0.9f));
  const MaterialPtr bone = Lit("Fishbone", Color(1.0f, 0.85f, 0.2f));
  const MaterialPtr walls[3] = {Lit("Brick", Color(0.72f, 0.36f, 0.28f)), Lit("Plaster", Color(0.86f, 0.78f, 0.6f)),
                                Lit("Slate", Color(0.45f, 0.52f, 0.6f))};
  auto* streetGo = GameObject::Create("Street");
  auto* street = streetGo->AddComponent<DemoStreet>();
  for (int s = 0; s < DemoStreet::kSegments; ++s) {
    auto* seg = GameObject::Create("Segment " + std::to_string(s));
    seg->transform()->setPosition({0, 0, DemoStreet::kSegmentLength * static_cast<float>(s)});
    Transform* t = seg->transform();
    // With a unit cube the road's top lies at y = 0 and its sides at x = 2.4 either way, where the
    // sidewalks begin; those end at 4.2, where the houses begin. The pieces are 10 long, which has
    // to agree with kSegmentLength for segments to meet without gaps.
    Shape("Road", cube, road, t, {0, -0.1f, 0}, {4.8f, 0.2f, 10});
    Shape("Walk L", cube, walk, t, {-3.3f, 0.05f, 0}, {1.8f, 0.3f, 10});
    Shape("Walk R", cube, walk, t, {3.3f, 0.05f, 0}, {1.8f, 0.3f, 10});
    for (int k = 0; k < 2; ++k) {
      // The stripes at x = -0.75 and 0.75 lie midway between the lanes. Their underside rests on
      // the road and their top is 0.02 above it, so the surfaces do not flicker against each
      // other.
      Shape("Stripe", cube, stripe, t, {-0.75f, 0.01f, -2.5f + 5.0f * k}, {0.08f, 0.02f, 2.2f});
      Shape("Stripe", cube, stripe, t, {0.75f, 0.01f, -2.5f + 5.0f * k}, {0.08f, 0.02f, 2.2f});
    }
    for (int side = -1; side <= 1; side += 2)
      for (int k = 0; k < 2; ++k) {
        // The upper bound is exclusive, as the index into the three wall materials requires, so
        // heights run from 3 to 8. Placing the centre at half the height stands each house on y =
        // 0.
        const float h = 3.0f + static_cast<float>(Random::Range(0, 6));
        Shape("House", cube, walls[Random::Range(0, 3)], t, {side * 6.2f, h * 0.5f, -2.5f + 5.0f * k},
              {4.0f, h, 4.6f});
      }
    // A line of fishbones in one lane, every other segment switching.
    const float laneX = (static_cast<float>(Random::Range(0, 3)) - 1.0f) * DemoLaneRunner::kLaneOffset;
    // Each segment draws its own lane, so neighbours may share one. The five pieces sit at z = -4,
    // -2, 0, 2 and 4. Keep the name, since pickups are found by it.
    for (int i = 0; i < 5; ++i)
      Shape("Fishbone", fish, bone, t, {laneX, 0.6f, -4.0f + 2.0f * i}, {0.35f, 0.35f, 0.35f});
    street->segments.push_back(seg);
  }

  // ---- runner ----
  auto* runnerGo = GameObject::Create("Runner");
  auto* runner = runnerGo->AddComponent<DemoLaneRunner>();
  auto body = Lit("Tom Body", Color(0.95f, 0.55f, 0.15f));
  // Of the materials made here only the runner's two set this, while BlinkFor writes its value
  // globally.
  body->SetFloat("_Blink", 1.0f);
  auto face = Lit("Tom Face", Color(1.0f, 0.9f, 0.75f));
  face->SetFloat("_Blink", 1.0f);
  Shape("Body", cube, body, runnerGo->transform(), {0, 0.55f, 0}, {0.6f, 0.8f, 0.45f});
  Shape("Head", fish, face, runnerGo->transform(), {0, 1.2f, 0}, {0.55f, 0.55f, 0.55f});
  Shape("Ear L", cube, body, runnerGo->transform(), {-0.18f, 1.5f, 0}, {0.12f, 0.2f, 0.08f});
  Shape("Ear R", cube, body, runnerGo->transform(), {0.18f, 1.5f, 0}, {0.12f, 0.2f, 0.08f});
  runner->audio = runnerGo->AddComponent<AudioSource>();
  auto* burstGo = GameObject::Create("Sparkles", runnerGo->transform());
  burstGo->transform()->setLocalPosition({0, 0.8f, 0.6f});
  auto* burst = burstGo->AddComponent<ParticleSystem>();
  // With no start on awake, no loop and a rate of 0, particles come only from the Emit call in
  // PickUp.
  burst->playOnAwake = false;
  burst->main.loop = false;
  burst->main.startLifetime = ParticleValue(0.35f, 0.7f);
  burst->main.startSpeed = ParticleValue(2.0f, 4.5f);
  burst->main.startSize = ParticleValue(0.15f, 0.35f);
  burst->main.startColor = Color(1.0f, 0.85f, 0.3f);
  burst->main.gravityModifier = 0.6f;
  // In world space, sparkles already in the air stay behind when the runner changes lane or jumps.
  burst->main.simulationSpace = ParticleSystemSimulationSpace::World;
  burst->emission.rateOverTime = 0;
  burst->shape.shapeType = ParticleSystemShapeType::Sphere;
  burst->shape.radius = 0.2f;
  burst->colorOverLifetime.enabled = true;
  burst->sizeOverLifetime.enabled = true;
  runner->burst = burst;
  runner->street = street;

  // ---- camera ----
  auto* camGo = GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  // The camera is not a child of the runner, so lane changes and jumps do not move it. Pitched
  // down 17 degrees from height 3.6, its centre line meets flat ground near z = 5.3, ahead of the
  // runner.
  camGo->transform()->setPosition({0, 3.6f, -6.5f});
  camGo->transform()->setRotation(math::Euler(17, 0, 0));
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 62;
  cam->farClipPlane = 140;
  cam->clearFlags = CameraClearFlags::Skybox;

  // ---- UI ----
  auto* canvas = RectTransform::Create("Canvas");
  canvas->gameObject()->AddComponent<Canvas>();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  // Sizes below are in units of a 540 by 960 screen. At 1080 by 1920 the scale is 2, so the jump
  // button covers 440 by 140 pixels.
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {540, 960};
  scaler->matchWidthOrHeight = 0.5f;
  Label(UiRect("Title", canvas, {0.5f, 1}, {0, -24}, {500, 60}), "Alley Runner", 44, TextAnchor::MiddleCenter,
        Color(1, 1, 1, 1));
  // The starting text has the same form PickUp writes, so the label does not shift at the first
  // pickup.
  runner->scoreLabel = Label(UiRect("Score", canvas, {0, 1}, {18, -90}, {300, 40}), "Fishbones: 0", 26,
                             TextAnchor::MiddleLeft, Color(1.0f, 0.92f, 0.4f, 1));
  auto* jumpRt = UiRect("Jump", canvas, {0.5f, 0}, {0, 70}, {220, 70});
  // The image gives the button an area to hit. It also makes ReadTouches see the finger as over
  // the UI, so pressing the button does not change lane as a tap.
  jumpRt->gameObject()->AddComponent<Image>()->color = Color(0.15f, 0.55f, 0.95f, 0.92f);
  auto* jump = jumpRt->gameObject()->AddComponent<Button>();
  auto* jumpLabel = UiRect("Label", jumpRt, {0.5f, 0.5f}, {0, 0}, {220, 70});
  Label(jumpLabel, "Jump", 34, TextAnchor::MiddleCenter, Color(1, 1, 1, 1));
  // The listener keeps a handle rather than a raw pointer and checks it at each click, since the
  // runner may be gone by then.
  Handle<DemoLaneRunner> target = runner;
  jump->onClick.AddListener([target] {
    if (DemoLaneRunner* r = target.get()) r->Jump();
  });
}
