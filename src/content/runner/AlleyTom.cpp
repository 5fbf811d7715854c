// Sections: the model; the clips; the controller; registration.

#include "content/runner/AlleyTom.h"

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

// The body's palette, shared by the parts and limbs; the accessories give their colours where they
// are built.
const Color kFur{0.46f, 0.47f, 0.52f};
const Color kFurDark{0.30f, 0.31f, 0.36f};
const Color kBelly{0.86f, 0.84f, 0.80f};
const Color kPink{0.95f, 0.55f, 0.62f};
const Color kEye{0.98f, 0.92f, 0.35f};
const Color kPupil{0.05f, 0.05f, 0.06f};

constexpr auto Clip = &CharacterKit::Clip;
constexpr auto Key = &CharacterKit::Key;
using P = AnimatedProperty;

}  // namespace

// ---- the model ----

GameObject* AlleyTom::BuildTemplate() {
  GameObject* root = GameObject::CreateTemplate(kName);
  Transform* r = root->transform();
  Transform* pivot = ShapeBuilder::Pivot(r, "Pivot", {0, 0, 0})->transform();

  const MeshPtr cube = PrimitiveMeshes::Cube();
  const MeshPtr sphere = PrimitiveMeshes::Sphere();
  const MeshPtr cylinder = PrimitiveMeshes::Cylinder();

  ShapeBuilder::Part(pivot, "Body", cube, ShapeBuilder::Lit(kFur), {0, 0.56f, 0}, {0.42f, 0.48f, 0.30f});
  ShapeBuilder::Part(pivot, "Belly", cube, ShapeBuilder::Lit(kBelly), {0, 0.53f, 0.15f}, {0.28f, 0.34f, 0.02f});

  Transform* head = ShapeBuilder::Pivot(pivot, "Head", {0, 0.98f, 0.02f})->transform();
  ShapeBuilder::Part(head, "Skull", sphere, ShapeBuilder::Lit(kFur), {0, 0, 0}, {0.50f, 0.44f, 0.44f});
  ShapeBuilder::Part(head, "Muzzle", sphere, ShapeBuilder::Lit(kBelly), {0, -0.07f, 0.18f}, {0.22f, 0.14f, 0.12f});
  ShapeBuilder::Part(head, "Nose", sphere, ShapeBuilder::Lit(kPink), {0, -0.03f, 0.24f}, Vector3(0.05f));
  ShapeBuilder::Part(head, "EyeL", sphere, ShapeBuilder::Lit(kEye), {-0.10f, 0.05f, 0.18f}, {0.09f, 0.10f, 0.06f});
  ShapeBuilder::Part(head, "EyeR", sphere, ShapeBuilder::Lit(kEye), {0.10f, 0.05f, 0.18f}, {0.09f, 0.10f, 0.06f});
  ShapeBuilder::Part(head, "PupilL", cube, ShapeBuilder::Lit(kPupil), {-0.10f, 0.05f, 0.21f}, {0.02f, 0.07f, 0.01f});
  ShapeBuilder::Part(head, "PupilR", cube, ShapeBuilder::Lit(kPupil), {0.10f, 0.05f, 0.21f}, {0.02f, 0.07f, 0.01f});
  ShapeBuilder::Part(head, "EarL", cube, ShapeBuilder::Lit(kFurDark), {-0.15f, 0.22f, 0}, {0.12f, 0.12f, 0.05f}, {0, 0, 45});
  ShapeBuilder::Part(head, "EarR", cube, ShapeBuilder::Lit(kFurDark), {0.15f, 0.22f, 0}, {0.12f, 0.12f, 0.05f}, {0, 0, 45});

  CharacterKit::Limb(pivot, "ArmL", {-0.26f, 0.76f, 0}, 0.34f, 0.10f, kFur, kBelly, 1.3f);
  CharacterKit::Limb(pivot, "ArmR", {0.26f, 0.76f, 0}, 0.34f, 0.10f, kFur, kBelly, 1.3f);
  CharacterKit::Limb(pivot, "LegL", {-0.11f, 0.34f, 0}, 0.30f, 0.13f, kFurDark, kBelly, 1.3f);
  CharacterKit::Limb(pivot, "LegR", {0.11f, 0.34f, 0}, 0.30f, 0.13f, kFurDark, kBelly, 1.3f);

  Transform* tail = ShapeBuilder::Pivot(pivot, "Tail", {0, 0.40f, -0.15f})->transform();
  tail->setLocalEulerAngles({-40, 0, 0});
  ShapeBuilder::Part(tail, "Shape", cylinder, ShapeBuilder::Lit(kFurDark), {0, 0.22f, 0}, {0.07f, 0.44f, 0.07f});

  // Accessories, shown one at a time by SetupAccesory.
  Character* character = root->AddComponent<Character>();
  GameObject* hat = ShapeBuilder::Pivot(head, "Party Hat", {0, 0.22f, 0});
  ShapeBuilder::Part(hat->transform(), "Cone", cylinder, ShapeBuilder::Lit({0.25f, 0.55f, 0.95f}),
                     {0, 0.10f, 0}, {0.16f, 0.22f, 0.16f});
  ShapeBuilder::Part(hat->transform(), "Bobble", sphere, ShapeBuilder::Lit({1.0f, 0.85f, 0.2f}),
                     {0, 0.23f, 0}, Vector3(0.08f));
  CharacterAccessories* hatAccessory = CharacterKit::Accessory(hat, "Party Hat", 2000, 0);
  GameObject* scarf = ShapeBuilder::Pivot(pivot, "Red Scarf", {0, 0.78f, 0});
  ShapeBuilder::Part(scarf->transform(), "Wrap", cylinder, ShapeBuilder::Lit({0.85f, 0.12f, 0.15f}),
                     {0, 0, 0}, {0.46f, 0.07f, 0.36f});
  ShapeBuilder::Part(scarf->transform(), "End", cube, ShapeBuilder::Lit({0.85f, 0.12f, 0.15f}),
                     {0.10f, -0.10f, -0.17f}, {0.08f, 0.20f, 0.03f}, {0, 0, -10});
  CharacterAccessories* scarfAccessory = CharacterKit::Accessory(scarf, "Red Scarf", 1000, 5);

  character->characterName = kName;
  character->cost = 0;
  character->premiumCost = 0;
  character->accessories = {hatAccessory, scarfAccessory};
  character->jumpSound = GameSounds::Jump();
  character->hitSound = GameSounds::Hit();
  character->deathSound = GameSounds::Death();
  CharacterKit::Animate(root, character, Controller());
  return root;
}

namespace {

// ---- the clips ----

// Pose parts that every clip sets, so that a state never inherits another's pose.
void Rest(AnimationClip& c, float pivotPitch = 0) {
  // Constant curves that undo a lean, roll or lift left by another state. Idle and Wave use them;
  // the other clips key the same three pivot properties themselves, and a new clip must do one or
  // the other.
  Key(c, "Pivot", P::LocalEulerX, {{0, pivotPitch}});
  Key(c, "Pivot", P::LocalEulerZ, {{0, 0}});
  Key(c, "Pivot", P::LocalPositionY, {{0, 0}});
}

// A loop of two seconds whose first and last keys are equal, so it closes without a jump. The
// limbs are held at 0 to clear the swing of a run or the raised arms of a hit.
std::shared_ptr<AnimationClip> IdleClip() {
  auto c = Clip("Idle", true);
  Rest(*c);
  Key(*c, "Pivot/Body", P::LocalScaleY, {{0, 0.48f}, {1, 0.50f}, {2, 0.48f}});
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, -15}, {1, 15}, {2, -15}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, 0}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, 0}});
  Key(*c, "Pivot/ArmR", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 0}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, 0}});
  Key(*c, "Pivot/Head", P::LocalEulerY, {{0, 0}, {1, 10}, {2, 0}});
  return c;
}

// Ends with the arm's roll and the head's yaw back at 0, where the idle begins, so the return to
// "Start" doesn't snap. Between 0.3 and 1.2 s the arm swings twice between 150 and 120 degrees.
std::shared_ptr<AnimationClip> WaveClip() {
  auto c = Clip("Wave", false);
  Rest(*c);
  Key(*c, "Pivot/ArmR", P::LocalEulerZ, {{0, 0}, {0.3f, 150}, {0.6f, 120}, {0.9f, 150}, {1.2f, 120}, {1.5f, 0}});
  Key(*c, "Pivot/Head", P::LocalEulerY, {{0, 0}, {0.4f, -15}, {1.5f, 0}});
  return c;
}

// Leans from upright to 12 degrees, the angle Run then holds. The legs end at 30 and -30, on the
// same sides as Run's opening 40 and -40, so the stride carries on in the same direction.
std::shared_ptr<AnimationClip> RunStartClip() {
  auto c = Clip("runStart", false);
  Key(*c, "Pivot", P::LocalEulerX, {{0, 0}, {0.3f, 12}});
  Key(*c, "Pivot", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}, {0.3f, 0.04f}});
  Key(*c, "Pivot/ArmR", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 0}, {0.3f, 30}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, 0}, {0.3f, -30}});
  return c;
}

// Each arm swings against the leg on its own side, as in a natural run. The body rises twice per
// stride, once per step: with t at 0.4 the peaks come at 0.1 and 0.3 s. First and last keys match
// so that the loop closes.
std::shared_ptr<AnimationClip> RunClip() {
  auto c = Clip("Run", true);
  const float t = 0.4f;  // one stride of both legs
  Key(*c, "Pivot", P::LocalEulerX, {{0, 12}});
  Key(*c, "Pivot", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}, {t * 0.25f, 0.06f}, {t * 0.5f, 0}, {t * 0.75f, 0.06f}, {t, 0}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 40}, {t * 0.5f, -40}, {t, 40}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, -40}, {t * 0.5f, 40}, {t, -40}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, -45}, {t * 0.5f, 45}, {t, -45}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, 45}, {t * 0.5f, -45}, {t, 45}});
  Key(*c, "Pivot/ArmR", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, -20}, {t * 0.5f, 20}, {t, -20}});
  Key(*c, "Pivot/Head", P::LocalEulerY, {{0, 0}});
  return c;
}

std::shared_ptr<AnimationClip> JumpClip() {
  // Played at "JumpSpeed" (0.6 clip seconds per jump at any speed): tucks in, then opens up.
  auto c = Clip("Jump", false);
  // The last pose keys lie at 0.5 s, inside the 0.6 s a jump uses, so the opened pose is reached
  // before landing and held until then.
  Key(*c, "Pivot", P::LocalEulerX, {{0, 12}, {0.2f, -10}, {0.5f, 5}});
  Key(*c, "Pivot", P::LocalEulerZ, {{0, 0}});
  // Held at 0 because the jump's height is a setting of the input controller (see
  // CharacterRig::kJumpHeight); a lift keyed here would come on top of it.
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 20}, {0.15f, -70}, {0.5f, -20}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, -20}, {0.15f, -60}, {0.5f, 10}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, 0}, {0.15f, -150}, {0.5f, -60}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, 0}, {0.15f, -150}, {0.5f, -60}});
  Key(*c, "Pivot/ArmR", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, 0}});
  return c;
}

std::shared_ptr<AnimationClip> SlideClip() {
  // Played at "JumpSpeed" (0.9 clip seconds per slide): leans far back under the bar.
  auto c = Clip("Slide", false);
  // Drops back within 0.12 s, holds until 0.8 and has come up only to -30 when the slide ends at
  // 0.9; the next state brings the cat upright.
  Key(*c, "Pivot", P::LocalEulerX, {{0, 12}, {0.12f, -72}, {0.8f, -72}, {0.9f, -30}});
  Key(*c, "Pivot", P::LocalEulerZ, {{0, 0}});
  // The lean turns about the feet. At 72 degrees the body's lower back edge, 0.32 up and 0.15
  // behind, would come to about 0.10 - 0.14 = -0.04, below the ground; the lift of 0.12 brings it
  // to about 0.08.
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}, {0.12f, 0.12f}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 70}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, 60}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, -20}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, -20}});
  Key(*c, "Pivot/ArmR", P::LocalEulerZ, {{0, 0}});
  return c;
}

// The timed keys are fractions of kHitDuration, so a new duration stretches the reaction instead
// of cutting it off. At 0.8 s the head turns to 25, -25 and 15 degrees at 0.16, 0.32 and 0.48 s.
std::shared_ptr<AnimationClip> HitClip() {
  auto c = Clip("Hit", false);
  const float d = AlleyTom::kHitDuration;
  Key(*c, "Pivot", P::LocalEulerX, {{0, -25}, {d * 0.4f, 5}, {d, 0}});
  Key(*c, "Pivot", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}});
  Key(*c, "Pivot/Head", P::LocalEulerY, {{0, 0}, {d * 0.2f, 25}, {d * 0.4f, -25}, {d * 0.6f, 15}, {d, 0}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, -120}, {d, 0}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, -120}, {d, 0}});
  Key(*c, "Pivot/ArmR", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 0}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, 0}});
  return c;
}

// Rolls the cat onto its side about the feet, 88 degrees in 0.6 s. The tail's key at 1.0 s is the
// latest one and so sets the clip's length.
std::shared_ptr<AnimationClip> DeathClip() {
  auto c = Clip("Death", false);
  Key(*c, "Pivot", P::LocalEulerX, {{0, 0}, {0.6f, -10}});
  Key(*c, "Pivot", P::LocalEulerZ, {{0, 0}, {0.6f, 88}});
  Key(*c, "Pivot", P::LocalPositionY, {{0, 0}, {0.3f, 0.2f}, {0.6f, 0.15f}});
  Key(*c, "Pivot/ArmL", P::LocalEulerX, {{0, -90}});
  Key(*c, "Pivot/ArmR", P::LocalEulerX, {{0, -90}});
  Key(*c, "Pivot/ArmR", P::LocalEulerZ, {{0, 0}});
  Key(*c, "Pivot/LegL", P::LocalEulerX, {{0, 20}});
  Key(*c, "Pivot/LegR", P::LocalEulerX, {{0, -20}});
  Key(*c, "Pivot/Tail", P::LocalEulerZ, {{0, 0}, {1.0f, 60}});
  return c;
}

// ---- the controller ----

std::shared_ptr<AnimatorController> BuildController() {
  const CharacterKit::Graph g = CharacterKit::Controller(
      AlleyTom::kName,
      {IdleClip(), {{"Wave", WaveClip()}}, RunStartClip(), RunClip(), JumpClip(), SlideClip(), HitClip(), DeathClip()});
  // Waiting: every loop of the idle draws a variant; variant 1 waves once.
  AnimatorState* wave = g.variants[0];
  g.start->AddStateMachineBehaviour<RandomAnimation>("IdleVariant", 2);
  g.start->AddTransition(wave, true)->AddCondition(AnimatorConditionMode::Equals, 1, "IdleVariant");
  wave->AddTransition(g.start, true);
  return g.controller;
}

}  // namespace

// Built on the first call and kept for the program's life. Templates made later get the same
// object, so a change to its states or clips reaches all copies of the cat.
std::shared_ptr<AnimatorController> AlleyTom::Controller() {
  static const std::shared_ptr<AnimatorController> c = BuildController();
  return c;
}

// ---- registration ----

void AlleyTom::Register() {
  Addressables::RegisterTemplate(kName, BuildTemplate(), {"characters"});
}
