#include "content/runner/PowerupTemplates.h"

// Sections: the shared pickup parts (volume, glow, turning); the four models; the effects;
// registering.

#include <memory>
#include <string>

#include "character/CoinMagnet.h"
#include "character/ConsumableDatabase.h"
#include "character/ExtraLife.h"
#include "character/Invincibility.h"
#include "character/Score2Multiplier.h"
#include "content/audio/GameSounds.h"
#include "content/runner/RunScreenArt.h"
#include "content/runner/RunnerScene.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr int kPowerupLayer = 10;
constexpr float kFloat = 0.7f;  // height of the model's centre over the road
// The models are made about 0.6 across and shown larger, so that one reads at a glance two
// segments ahead on a phone: nearly a lane wide.
constexpr float kShown = 1.35f;

// ---- the shared pickup parts ----

// The root on the power-up layer with its trigger, a glowing disc on the road and the
// "Spin" pivot the model hangs under (at kShown times its size), turning once every 2.4 s
// and bobbing.
GameObject* PickupRoot(const char* name, const Color& glow) {
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(kPowerupLayer);
  // The trigger sits on the root, not on the pivot, so it neither turns nor bobs with the model
  // and is not enlarged by kShown.
  root->AddComponent<BoxCollider>(Vector3(0.0f, kFloat, 0.0f), Vector3(0.9f, 0.9f, 0.9f))->setIsTrigger(true);
  // The disc lies 0.02 above the root's origin, so it does not share a plane with the road and
  // flicker against it.
  ShapeBuilder::Part(root->transform(), "Glow", PrimitiveMeshes::Disc(),
                     ShapeBuilder::Transparent({glow.r, glow.g, glow.b, 0.45f}), {0.0f, 0.02f, 0.0f},
                     {1.0f, 1.0f, 1.0f});
  // The scale on the pivot enlarges the offsets of the shapes below it as well as their sizes, so
  // the models keep their proportions: a part 0.2 from the centre ends up 0.27 away.
  ShapeBuilder::Pivot(root->transform(), "Spin", {0.0f, kFloat, 0.0f})->transform()->setLocalScale(Vector3(kShown));
  auto clip = std::make_shared<AnimationClip>("Spin");
  // A straight line from 0 to 360 degrees gives a steady 150 degrees a second, and since 360 looks
  // the same as 0 the loop has no visible jump.
  clip->SetCurve("Spin", AnimatedProperty::LocalEulerY, AnimationCurve::Linear(0.0f, 0.0f, 2.4f, 360.0f));
  // The curve sets the pivot's local height itself, not an offset from it, so every key includes
  // kFloat; without it the model would sink to the road. It swings between 0.7 and 0.78, twice per
  // turn, and ends on its first value so that the loop is smooth.
  clip->SetCurve("Spin", AnimatedProperty::LocalPositionY,
                 AnimationCurve({{0.0f, kFloat}, {0.6f, kFloat + 0.08f}, {1.2f, kFloat}, {1.8f, kFloat + 0.08f},
                                 {2.4f, kFloat}}));
  clip->setLooping(true);
  auto* player = root->AddComponent<Animation>();
  player->clip = clip;
  player->playAutomatically = true;
  return root;
}

// Relies on the child name PickupRoot gives the pivot; the model functions use the result without
// a null check.
Transform* Spin(GameObject* root) { return root->transform()->Find("Spin"); }

// The effect is stored as a catalog key, not as an object, so a misspelt name would not show up
// when compiling.
void Fill(Consumable* c, float duration, SpritePtr icon, AudioClipPtr sound, const char* effect) {
  c->duration = duration;
  c->icon = std::move(icon);
  c->activatedSound = std::move(sound);
  c->ActivatedParticleReference = AssetReference(effect);
  c->canBeSpawned = true;
}

// ---- the four models (the side facing the character is -z) ----

const Color kMagnetRed{0.88f, 0.12f, 0.12f};
const Color kSilver{0.9f, 0.92f, 0.96f};
const Color kLime{0.55f, 0.95f, 0.2f};
const Color kGold{0.98f, 0.78f, 0.1f};
const Color kPink{1.0f, 0.36f, 0.62f};

Consumable* Magnet() {
  GameObject* root = PickupRoot(PowerupTemplates::kMagnet, kMagnetRed);
  Transform* s = Spin(root);
  const auto cube = PrimitiveMeshes::Cube();
  const auto red = ShapeBuilder::Inked(kMagnetRed);
  // An upside-down U: a bar, two rounded shoulders, two legs, silver tips.
  ShapeBuilder::Part(s, "Bar", cube, red, {0.0f, 0.2f, 0.0f}, {0.36f, 0.15f, 0.15f});
  for (float x : {-0.19f, 0.19f}) {
    ShapeBuilder::Part(s, "Shoulder", PrimitiveMeshes::Sphere(), red, {x, 0.19f, 0.0f}, Vector3(0.17f));
    ShapeBuilder::Part(s, "Leg", cube, red, {x, 0.0f, 0.0f}, {0.15f, 0.36f, 0.15f});
    ShapeBuilder::Part(s, "Tip", cube, ShapeBuilder::Inked(kSilver), {x, -0.23f, 0.0f}, {0.16f, 0.11f, 0.16f});
  }
  auto* c = root->AddComponent<CoinMagnet>();
  Fill(c, PowerupTemplates::kMagnetDuration, RunScreenArt::Magnet(), GameSounds::MagnetLoop(), "MagnetEffect");
  return c;
}

Consumable* Doubler() {
  GameObject* root = PickupRoot(PowerupTemplates::kDoubler, kLime);
  Transform* s = Spin(root);
  const auto cube = PrimitiveMeshes::Cube();
  const auto lime = ShapeBuilder::Inked(kLime);
  // A white token with "x2" on both faces.
  ShapeBuilder::Part(s, "Token", PrimitiveMeshes::Cylinder(), ShapeBuilder::Inked({0.97f, 0.97f, 0.95f}),
                     {0.0f, 0.0f, 0.0f}, {0.72f, 0.06f, 0.72f}, {90.0f, 0.0f, 0.0f});
  for (float z : {-0.05f, 0.05f}) {
    const float flip = z < 0 ? 1.0f : -1.0f;  // the glyphs read the right way from both sides
    auto at = [flip](float x, float y, float zz) { return Vector3(x * flip, y, zz); };
    // "2" as five strokes.
    ShapeBuilder::Part(s, "Two", cube, lime, at(0.1f, 0.19f, z), {0.26f, 0.07f, 0.03f});
    ShapeBuilder::Part(s, "Two", cube, lime, at(0.2f, 0.1f, z), {0.07f, 0.2f, 0.03f});
    ShapeBuilder::Part(s, "Two", cube, lime, at(0.1f, 0.0f, z), {0.26f, 0.07f, 0.03f});
    ShapeBuilder::Part(s, "Two", cube, lime, at(0.0f, -0.1f, z), {0.07f, 0.2f, 0.03f});
    ShapeBuilder::Part(s, "Two", cube, lime, at(0.1f, -0.19f, z), {0.26f, 0.07f, 0.03f});
    // A small "x" to its left.
    ShapeBuilder::Part(s, "Cross", cube, lime, at(-0.17f, -0.08f, z), {0.06f, 0.24f, 0.03f}, {0.0f, 0.0f, 45.0f});
    ShapeBuilder::Part(s, "Cross", cube, lime, at(-0.17f, -0.08f, z), {0.06f, 0.24f, 0.03f}, {0.0f, 0.0f, -45.0f});
  }
  auto* c = root->AddComponent<Score2Multiplier>();
  Fill(c, PowerupTemplates::kDoublerDuration, RunScreenArt::Doubler(), GameSounds::DoublerLoop(), "DoublerEffect");
  return c;
}

Consumable* InvincibleStar() {
  GameObject* root = PickupRoot(PowerupTemplates::kInvincible, kGold);
  Transform* s = Spin(root);
  const auto gold = ShapeBuilder::Inked(kGold);
  ShapeBuilder::Part(s, "Core", PrimitiveMeshes::Sphere(), gold, {0.0f, 0.0f, 0.0f}, {0.26f, 0.26f, 0.14f});
  for (int i = 0; i < 5; ++i) {
    // Five points, one straight up; each a thin box tilted out from the core.
    GameObject* ray = ShapeBuilder::Pivot(s, "Point", {0.0f, 0.0f, 0.0f});
    ray->transform()->setLocalEulerAngles({0.0f, 0.0f, 72.0f * static_cast<float>(i)});
    ShapeBuilder::Part(ray->transform(), "Ray", PrimitiveMeshes::Cube(), gold, {0.0f, 0.2f, 0.0f},
                       {0.12f, 0.26f, 0.1f}, {0.0f, 0.0f, 0.0f});
    ShapeBuilder::Part(ray->transform(), "Tip", PrimitiveMeshes::Cube(), gold, {0.0f, 0.33f, 0.0f},
                       {0.07f, 0.07f, 0.09f}, {0.0f, 0.0f, 45.0f});
  }
  auto* c = root->AddComponent<Invincibility>();
  Fill(c, PowerupTemplates::kInvincibleDuration, RunScreenArt::Star(), GameSounds::InvincibleLoop(),
       "InvincibleEffect");
  return c;
}

Consumable* Life() {
  GameObject* root = PickupRoot(PowerupTemplates::kLife, kPink);
  Transform* s = Spin(root);
  const auto pink = ShapeBuilder::Inked(kPink);
  for (float x : {-0.11f, 0.11f})
    ShapeBuilder::Part(s, "Lobe", PrimitiveMeshes::Sphere(), pink, {x, 0.07f, 0.0f}, {0.3f, 0.3f, 0.2f});
  ShapeBuilder::Part(s, "Point", PrimitiveMeshes::Cube(), pink, {0.0f, -0.07f, 0.0f}, {0.3f, 0.3f, 0.19f},
                     {0.0f, 0.0f, 45.0f});
  const auto white = ShapeBuilder::Unlit({1.0f, 1.0f, 1.0f});
  for (float z : {-0.1f, 0.1f}) {
    ShapeBuilder::Part(s, "Plus", PrimitiveMeshes::Cube(), white, {0.0f, 0.02f, z}, {0.05f, 0.18f, 0.02f});
    ShapeBuilder::Part(s, "Plus", PrimitiveMeshes::Cube(), white, {0.0f, 0.02f, z}, {0.18f, 0.05f, 0.02f});
  }
  auto* c = root->AddComponent<ExtraLife>();
  Fill(c, PowerupTemplates::kLifeDuration, RunScreenArt::ExtraLife(), GameSounds::LifeJingle(), "LifeEffect");
  return c;
}

// ---- the effects ----

// An effect: the root (at the body's origin once attached) carries the system the power-up
// looks at (its loop flag and duration) and emits nothing itself; its child "Sparks", about
// the body's middle, emits. Playing the root plays the child.
ParticleSystem* Effect(const char* name, const Color& color, bool loop) {
  GameObject* root = GameObject::CreateTemplate(name);
  auto* rootSystem = root->AddComponent<ParticleSystem>();
  // The root gets the same loop flag and duration as the sparks, so what the power-up reads from
  // the root also holds for the system that is seen.
  rootSystem->main.loop = loop;
  rootSystem->main.duration = 1.0f;
  rootSystem->emission.enabled = false;
  rootSystem->main.maxParticles = 1;
  rootSystem->playOnAwake = true;

  GameObject* sparks = GameObject::Create("Sparks", root->transform());
  sparks->transform()->setLocalPosition({0.0f, 0.7f, 0.0f});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->main.loop = loop;
  ps->main.duration = 1.0f;
  ps->main.startColor = color;
  ps->main.randomSeed = 11;
  // Local space carries the sparks along with the body; in world space a running character would
  // leave them behind.
  ps->main.simulationSpace = ParticleSystemSimulationSpace::Local;
  ps->colorOverLifetime.enabled = true;
  // The end colour keeps the hue and drops only the alpha, so the sparks fade out without changing
  // colour.
  ps->colorOverLifetime.endColor = Color(color.r, color.g, color.b, 0.0f);
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.endScale = 0.3f;
  ps->shape.shapeType = ParticleSystemShapeType::Sphere;
  ps->playOnAwake = true;
  Addressables::RegisterTemplate(name, root);
  // Callers get the sparks' system, not the root's, so the rates and sizes they set go to the one
  // that emits.
  return ps;
}

// Each particle cap leaves room for the most that can be alive at once, which is rate times
// longest lifetime. For the magnet that is 45 * 0.55, about 25 of 40; for the doubler 30 * 0.8 =
// 24 of 40; for the star 70 * 0.6 = 42 of 60. Raising a rate or a lifetime past the cap would thin
// the effect.
void Effects() {
  ParticleSystem* magnet = Effect("MagnetEffect", {1.0f, 0.35f, 0.3f, 1.0f}, true);
  magnet->main.startLifetime = ParticleValue(0.35f, 0.55f);
  magnet->main.startSpeed = ParticleValue(0.2f, 0.5f);
  magnet->main.startSize = ParticleValue(0.05f, 0.09f);
  magnet->main.maxParticles = 40;
  magnet->emission.rateOverTime = 45.0f;
  magnet->shape.radius = 0.55f;

  ParticleSystem* doubler = Effect("DoublerEffect", {0.6f, 1.0f, 0.3f, 1.0f}, true);
  doubler->main.startLifetime = ParticleValue(0.5f, 0.8f);
  doubler->main.startSpeed = ParticleValue(0.1f, 0.3f);
  doubler->main.startSize = ParticleValue(0.05f, 0.1f);
  doubler->main.gravityModifier = -0.12f;  // sparkles rise
  doubler->main.maxParticles = 40;
  doubler->emission.rateOverTime = 30.0f;
  doubler->shape.radius = 0.45f;

  ParticleSystem* invincible = Effect("InvincibleEffect", {1.0f, 0.85f, 0.3f, 1.0f}, true);
  invincible->main.startLifetime = ParticleValue(0.3f, 0.6f);
  invincible->main.startSpeed = ParticleValue(0.3f, 0.8f);
  invincible->main.startSize = ParticleValue(0.06f, 0.12f);
  invincible->main.maxParticles = 60;
  invincible->emission.rateOverTime = 70.0f;
  invincible->shape.radius = 0.7f;

  ParticleSystem* life = Effect("LifeEffect", {1.0f, 0.4f, 0.65f, 1.0f}, false);
  life->main.startLifetime = ParticleValue(0.5f, 0.9f);
  life->main.startSpeed = ParticleValue(1.2f, 2.2f);
  life->main.startSize = ParticleValue(0.1f, 0.18f);
  life->main.gravityModifier = 0.25f;
  life->main.maxParticles = 30;
  // With no steady rate the burst at time zero is the whole effect: 26 particles, under the cap of
  // 30.
  life->emission.rateOverTime = 0.0f;
  life->emission.bursts = {{0.0f, 26}};
  life->shape.radius = 0.3f;
}

}  // namespace

// ---- registering ----

void PowerupTemplates::Register() {
  Effects();
  Consumable* magnet = Magnet();
  Consumable* doubler = Doubler();
  Consumable* invincible = InvincibleStar();
  Consumable* life = Life();
  // The catalog key is read back from the object's name, which PickupRoot took from the header's
  // constants, so the two cannot drift apart.
  for (Consumable* c : {magnet, doubler, invincible, life})
    Addressables::RegisterTemplate(c->gameObject()->name(), c->gameObject());

  auto db = std::make_unique<ConsumableDatabase>(RunnerScene::kConsumableDatabaseKey);
  // The registry points at the behaviours on the registered templates themselves, so it has to be
  // rebuilt together with them, as happens here on each call.
  db->consumbales = {magnet, doubler, invincible, life};
  Addressables::Register<ConsumableDatabase>(RunnerScene::kConsumableDatabaseKey, std::move(db));
}
