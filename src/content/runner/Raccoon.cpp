// Sections: the model; the accessories; the clips; the controller; registration.

#include "content/runner/Raccoon.h"

#include "character/Character.h"
#include "character/CharacterAccessories.h"
#include "character/RandomAnimation.h"
#include "content/audio/GameSounds.h"
#include "content/runner/CharacterKit.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorState.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

const Color kFur{0.56f, 0.53f, 0.49f};  // a warm grey-brown, unlike Tom's blue-grey
const Color kFurDark{0.22f, 0.20f, 0.20f};
const Color kPale{0.90f, 0.89f, 0.86f};
const Color kMask{0.08f, 0.08f, 0.09f};
const Color kEye{0.98f, 0.98f, 0.96f};

constexpr auto Clip = &CharacterKit::Clip;
constexpr auto Key = &CharacterKit::Key;
using P = AnimatedProperty;

}  // namespace

// ---- the model ----

GameObject* Raccoon::BuildTemplate() {
  GameObject* root = GameObject::CreateTemplate(kName);
  Transform* pivot = ShapeBuilder::Pivot(root->transform(), "Pivot", {0, 0, 0})->transform();

  const MeshPtr cube = PrimitiveMeshes::Cube();
  const MeshPtr sphere = PrimitiveMeshes::Sphere();
  const MeshPtr cylinder = PrimitiveMeshes::Cylinder();

  // A round body with a pale belly.
  ShapeBuilder::Part(pivot, "Body", sphere, ShapeBuilder::Lit(kFur), {0, 0.55f, 0}, {0.46f, 0.54f, 0.38f});
  ShapeBuilder::Part(pivot, "Belly", sphere, ShapeBuilder::Lit(kPale), {0, 0.52f, 0.13f}, {0.30f, 0.36f, 0.14f});

  // The head: the black mask across the eyes is what makes it a raccoon.
  Transform* head = ShapeBuilder::Pivot(pivot, "Head", {0, 0.97f, 0.03f})->transform();
  ShapeBuilder::Part(head, "Skull", sphere, ShapeBuilder::Lit(kFur), {0, 0, 0}, {0.46f, 0.38f, 0.40f});
  ShapeBuilder::Part(head, "Brow", sphere, ShapeBuilder::Lit(kPale), {0, 0.1f, 0.13f}, {0.30f, 0.09f, 0.14f});
  ShapeBuilder::Part(head, "Mask", sphere, ShapeBuilder::Lit(kMask), {0, 0.02f, 0.12f}, {0.46f, 0.13f, 0.22f});
  ShapeBuilder::Part(head, "Snout", sphere, ShapeBuilder::Lit(kPale), {0, -0.08f, 0.19f}, {0.17f, 0.12f, 0.18f});
  ShapeBuilder::Part(head, "Nose", sphere, ShapeBuilder::Lit(kMask), {0, -0.06f, 0.28f}, Vector3(0.06f));
  for (float x : {-0.09f, 0.09f}) {
    ShapeBuilder::Part(head, "Eye", sphere, ShapeBuilder::Lit(kEye), {x, 0.03f, 0.21f}, Vector3(0.075f));
    ShapeBuilder::Part(head, "Pupil", sphere, ShapeBuilder::Lit(kMask), {x, 0.03f, 0.245f}, Vector3(0.035f));
    ShapeBuilder::Part(head, "Ear", sphere, ShapeBuilder::Lit(kFurDark), {x * 1.7f, 0.18f, -0.02f}, {0.13f, 0.15f, 0.06f});
    ShapeBuilder::Part(head, "EarInside", sphere, ShapeBuilder::Lit(kPale), {x * 1.7f, 0.18f, 0.01f}, {0.07f, 0.09f, 0.02f});
  }

  CharacterKit::Limb(pivot, "ArmL", {-0.24f, 0.74f, 0}, 0.32f, 0.10f, kFurDark, kMask, 1.25f);
  CharacterKit::Limb(pivot, "ArmR", {0.24f, 0.74f, 0}, 0.32f, 0.10f, kFurDark, kMask, 1.25f);
  CharacterKit::Limb(pivot, "LegL", {-0.12f, 0.32f, 0}, 0.28f, 0.13f, kFurDark, kMask, 1.25f);
  CharacterKit::Limb(pivot, "LegR", {0.12f, 0.32f, 0}, 0.28f, 0.13f, kFurDark, kMask, 1.25f);

  // The ringed tail, rising behind it so the rings show from the camera: six bushy rings,
  // dark and pale, thinning to a dark tip.
  Transform* tail = ShapeBuilder::Pivot(pivot, "Tail", {0, 0.32f, -0.18f})->transform();
  tail->setLocalEulerAngles({-28, 0, 0});
  for (int i = 0; i < 6; ++i) {
    const float t = static_cast<float>(i);
    const float thick = 0.2f - 0.012f * t;
    ShapeBuilder::Part(tail, "Ring", cylinder, ShapeBuilder::Lit(i % 2 ? kPale : kFurDark), {0, 0.05f + 0.1f * t, 0},
                       {thick, 0.1f, thick});
  }
  ShapeBuilder::Part(tail, "Tip", sphere, ShapeBuilder::Lit(kMask), {0, 0.62f, 0}, Vector3(0.14f));

  // ---- the accessories, shown one at a time by SetupAccesory ----
  Character* character = root->AddComponent<Character>();
  const Color capRed{0.85f, 0.15f, 0.15f};
  GameObject* cap = ShapeBuilder::Pivot(head, "Baseball Cap", {0, 0.14f, 0.01f});
  ShapeBuilder::Part(cap->transform(), "Crown", sphere, ShapeBuilder::Lit(capRed), {0, 0, 0}, {0.44f, 0.2f, 0.42f});
  ShapeBuilder::Part(cap->transform(), "Brim", cube, ShapeBuilder::Lit(capRed), {0, -0.04f, 0.24f}, {0.3f, 0.03f, 0.2f});
  ShapeBuilder::Part(cap->transform(), "Button", sphere, ShapeBuilder::Lit(kEye), {0, 0.1f, 0}, Vector3(0.05f));

  const Color packGreen{0.25f, 0.6f, 0.3f};
  GameObject* pack = ShapeBuilder::Pivot(pivot, "Backpack", {0, 0.6f, -0.22f});
  ShapeBuilder::Part(pack->transform(), "Bag", cube, ShapeBuilder::Lit(packGreen), {0, 0, 0}, {0.34f, 0.38f, 0.16f});
  ShapeBuilder::Part(pack->transform(), "Pocket", cube, ShapeBuilder::Lit({0.35f, 0.72f, 0.4f}), {0, -0.07f, -0.09f},
                     {0.24f, 0.16f, 0.04f});
  ShapeBuilder::Part(pack->transform(), "Flap", cube, ShapeBuilder::Lit({0.2f, 0.48f, 0.24f}), {0, 0.17f, -0.02f},
                     {0.35f, 0.06f, 0.18f});
  for (float x : {-0.12f, 0.12f})
    ShapeBuilder::Part(pack->transform(), "Strap", cube, ShapeBuilder::Lit({0.2f, 0.48f, 0.24f}), {x, 0.16f, 0.16f},
                       {0.05f, 0.05f, 0.3f});

  const Color lens{1.0f, 0.45f, 0.75f};
  GameObject* shades = ShapeBuilder::Pivot(head, "Diamond Shades", {0, 0.03f, 0.25f});
  for (float x : {-0.09f, 0.09f})
    ShapeBuilder::Part(shades->transform(), "Lens", cube, ShapeBuilder::Lit(lens), {x, 0, 0}, {0.11f, 0.11f, 0.02f},
                       {0, 0, 45});
  ShapeBuilder::Part(shades->transform(), "Bridge", cube, ShapeBuilder::Lit(kMask), {0, 0.01f, 0}, {0.08f, 0.02f, 0.02f});
  // The arms run back along the sides of the head and a strap round the back holds them, so
  // the run camera behind the raccoon sees it wears them.
  for (float x : {-0.215f, 0.215f})
    ShapeBuilder::Part(shades->transform(), "Arm", cube, ShapeBuilder::Lit(lens), {x, 0.01f, -0.14f}, {0.03f, 0.03f, 0.22f});
  ShapeBuilder::Part(shades->transform(), "Strap", sphere, ShapeBuilder::Lit(lens), {0, 0.01f, -0.28f}, {0.47f, 0.045f, 0.41f});

  character->characterName = kName;
  character->cost = kCost;
  character->premiumCost = kPremiumCost;
  character->accessories = {CharacterKit::Accessory(cap, "Baseball Cap", 1500, 0),
                            CharacterKit::Accessory(pack, "Backpack", 2500, 0),
                            CharacterKit::Accessory(shades, "Diamond Shades", 0, 10)};
  character->jumpSound = GameSounds::RaccoonJump();
  character->hitSound = GameSounds::RaccoonHit();
  character->deathSound = GameSounds::RaccoonDeath();
  CharacterKit::Animate(root, character, Controller());
  return root;
}

namespace {

// ---- the clips ----

// The parts every clip sets, so no state inherits another's pose.
void Rest(AnimationClip& c) {
  // Clips call this before adding their own keys, so that a curve for the same path and property
  // is set after the resting one. A part newly animated in one clip belongs here too, or its last
  // pose could carry over into other states.
  Key(c, "Pivot", P::LocalEulerX, {{0, 0}});
  Key(c, "Pivot", P::LocalEulerZ, {{0, 0}});
  Key(c, "Pivot", P::LocalPositionY, {{0, 0}});
  Key(c, "Pivot/ArmL", P::LocalEulerX, {{0, 0}});
  Key(c, "Pivot/ArmR", P::LocalEulerX, {{0, 0}});
  Key(c, "Pivot/LegL", P::LocalEulerX, {{0, 0}});
  Key(c, "Pivot/LegR", P::LocalEulerX, {{0, 0}});
  Key(c, "Pivot/Head", P::LocalEulerY, {{0, 0}});
  Key(c, "Pivot/Tail", P::LocalEulerZ, {{0, 0}});
}

std::shared_ptr<AnimationClip> IdleClip() {
  auto c = Clip("Idle", true);
  Rest(*c);
  // The breathing starts and ends at 0.54, the body's height in BuildTemplate, so the loop and the
  // built model agree.
  Key(*c, "Pivot/Body", P::LocalScaleY, {{0, 0.54f}, {0.8f, 0.56f}, {1.6f, 0.54f}});
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, -10}, {0.8f, 10}, {1.6f, -10}});
  return c;
}

std::shared_ptr<AnimationClip> LookAroundClip() {
  auto c = Clip("LookAround", false);
  Rest(*c);
  // The head holds each side for about half a second, and it and the paw are both back at rest at
  // 2.1, so the return to the idle does not jump.
  Key(*c, "Pivot/Head", P::LocalEulerY, {{0, 0}, {0.35f, 40}, {0.9f, 40}, {1.3f, -40}, {1.8f, -40}, {2.1f, 0}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, 0}, {0.3f, -100}, {1.9f, -100}, {2.1f, 0}});  // a paw over the eyes
  return c;
}

std::shared_ptr<AnimationClip> TailFlickClip() {
  auto c = Clip("TailFlick", false);
  Rest(*c);
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, 0}, {0.15f, 45}, {0.3f, -45}, {0.45f, 45}, {0.6f, -45}, {0.8f, 0}});
  // The hop is over at 0.4 and the tail is still at 0.8; the last key at 1.0 adds a short pause
  // before the idle returns.
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}, {0.2f, 0.12f}, {0.4f, 0}, {1.0f, 0}});
  return c;
}

std::shared_ptr<AnimationClip> RunStartClip() {
  auto c = Clip("runStart", false);
  Rest(*c);
  // Ends in the 15 degree lean that Run holds throughout, with the same leg forward as in Run's
  // first key, so the stride carries on from here.
  Key(*c, "Pivot", P::LocalEulerX, {{0, 0}, {0.3f, 15}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 0}, {0.3f, 35}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, 0}, {0.3f, -35}});
  return c;
}

std::shared_ptr<AnimationClip> RunClip() {
  // A bouncy, quick stride with the tail swinging wide.
  auto c = Clip("Run", true);
  // One full stride, two steps, in seconds. Every time below is a fraction of it, so changing it
  // alters the pace and keeps the limbs in step.
  const float t = 0.36f;
  // This clip does not call Rest, because it sets each of the nine curves itself. A curve added to
  // Rest has to be added here as well.
  Key(*c, "Pivot", P::LocalEulerX, {{0, 15}});
  Key(*c, "Pivot", P::LocalEulerZ, {{0, -4}, {t * 0.5f, 4}, {t, -4}});
  // Two bounces per stride, one for each step: the peaks at 0.09 and 0.27 fall where the legs pass
  // each other, and the low points where they are furthest apart.
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}, {t * 0.25f, 0.09f}, {t * 0.5f, 0}, {t * 0.75f, 0.09f}, {t, 0}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 45}, {t * 0.5f, -45}, {t, 45}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, -45}, {t * 0.5f, 45}, {t, -45}});
  // Each arm swings against the leg on its own side: the left arm is at -55 when the left leg is
  // at 45.
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, -55}, {t * 0.5f, 55}, {t, -55}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, 55}, {t * 0.5f, -55}, {t, 55}});
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, -30}, {t * 0.5f, 30}, {t, -30}});
  Key(*c, "Pivot/Head", P::LocalEulerY, {{0, 0}});
  return c;
}

std::shared_ptr<AnimationClip> JumpClip() {
  // Played at "JumpSpeed" (0.6 clip seconds per jump): a tuck with the tail straight up.
  auto c = Clip("Jump", false);
  Rest(*c);
  Key(*c, "Pivot", P::LocalEulerX, {{0, 15}, {0.2f, -15}, {0.5f, 8}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 20}, {0.15f, -80}, {0.5f, -20}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, -20}, {0.15f, -80}, {0.5f, 10}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, 0}, {0.15f, -160}, {0.5f, -50}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, 0}, {0.15f, -160}, {0.5f, -50}});
  // Only the tail has a key at 0.6, the length given above; the other parts reach their last pose
  // at 0.5 and hold it.
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, 0}, {0.3f, 20}, {0.6f, 0}});
  return c;
}

std::shared_ptr<AnimationClip> SlideClip() {
  // Played at "JumpSpeed" (0.9 clip seconds per slide): flat on its back, paws up.
  auto c = Clip("Slide", false);
  Rest(*c);
  // It drops back within 0.12, stays down until 0.8, then starts to get up. It ends at -30, not
  // upright, and the next state takes over from there.
  Key(*c, "Pivot", P::LocalEulerX, {{0, 15}, {0.12f, -75}, {0.8f, -75}, {0.9f, -30}});
  // The model turns about its feet, which brings the body's centre down to 0.55 * cos 75, about
  // 0.14. The lift of 0.12 raises it to 0.26, enough for half the body's depth, 0.19, to stay
  // above the road.
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}, {0.12f, 0.12f}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 75}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, 65}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, -170}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, -170}});
  return c;
}

std::shared_ptr<AnimationClip> HitClip() {
  auto c = Clip("Hit", false);
  const float d = Raccoon::kHitDuration;
  Rest(*c);
  // The first key is already the full recoil, so the blow shows at once. The times are fractions
  // of kHitDuration, so the clip stretches with it, and each part is back at rest at the end,
  // ready for Run.
  Key(*c, "Pivot", P::LocalEulerX, {{0, -30}, {d * 0.4f, 6}, {d, 0}});
  Key(*c, "Pivot/Head", P::LocalEulerY, {{0, 0}, {d * 0.2f, -30}, {d * 0.4f, 30}, {d * 0.6f, -15}, {d, 0}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, -140}, {d, 0}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, -140}, {d, 0}});
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, 50}, {d, 0}});
  return c;
}

std::shared_ptr<AnimationClip> DeathClip() {
  // Falls flat on its back, tail limp.
  auto c = Clip("Death", false);
  Rest(*c);
  Key(*c, "Pivot", P::LocalEulerX, {{0, 0}, {0.6f, -85}});
  // It bounces to 0.25 on the way down and settles at 0.15. At -85 degrees the body's centre alone
  // would be about 0.05 high, so without the lift half of it would be under the road.
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}, {0.3f, 0.25f}, {0.6f, 0.15f}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, -170}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, -170}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, -30}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, 30}});
  // The tail goes on sinking until 1.0, after the body has landed at 0.6. The clip does not loop,
  // so this last pose stays.
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, 0}, {1.0f, -70}});
  return c;
}

// ---- the controller ----

std::shared_ptr<AnimatorController> BuildController() {
  const CharacterKit::Graph g = CharacterKit::Controller(
      Raccoon::kName, {IdleClip(),
                       {{"LookAround", LookAroundClip()}, {"TailFlick", TailFlickClip()}},
                       RunStartClip(),
                       RunClip(),
                       JumpClip(),
                       SlideClip(),
                       HitClip(),
                       DeathClip()});
  // Waiting: each loop of the idle ends in a fresh draw (entering "Start" again draws).
  AnimatorState* start = g.start;
  AnimatorState* look = g.variants[0];
  AnimatorState* flick = g.variants[1];
  start->AddStateMachineBehaviour<RandomAnimation>("IdleVariant", 3);
  start->AddTransition(look, true)->AddCondition(AnimatorConditionMode::Equals, 1, "IdleVariant");
  start->AddTransition(flick, true)->AddCondition(AnimatorConditionMode::Equals, 2, "IdleVariant");
  start->AddTransition(start, true)->AddCondition(AnimatorConditionMode::Equals, 0, "IdleVariant");
  look->AddTransition(start, true);
  flick->AddTransition(start, true);
  return g.controller;
}

}  // namespace

std::shared_ptr<AnimatorController> Raccoon::Controller() {
  // Built on the first call and then shared, so registering the raccoon again makes a new model
  // but keeps the same controller and clips. A change made to it through one character would reach
  // all the others.
  static const std::shared_ptr<AnimatorController> c = BuildController();
  return c;
}

// ---- registration ----

void Raccoon::Register() { Addressables::RegisterTemplate(kName, BuildTemplate(), {"characters"}); }
