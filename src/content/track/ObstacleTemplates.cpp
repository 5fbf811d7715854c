#include "content/track/ObstacleTemplates.h"

// Sections: shared parts (volume, sound source, topple clip); the five templates.

#include <memory>

#include "audio/DistanceRolloff.h"
#include "content/audio/GameAudio.h"
#include "content/audio/GameSounds.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "track/AllLaneObstacle.h"
#include "track/Missile.h"
#include "track/PatrollingObstacle.h"
#include "track/SimpleBarricade.h"

using namespace engine;

namespace {

// The road's boxes sit on a separate layer, because the collectible line's test looks for volumes
// on this one and would find every lane blocked.
constexpr int kObstacleLayer = 9;
// Separate from SegmentTemplates::kRoadWidth, so a change to the paved width has to be repeated
// here. At 3.4 a full-width obstacle reaches 1.7 either side of the centre, 0.2 past the outer
// lanes.
constexpr float kRoadWidth = 3.4f;  // three lanes of 1 unit and a margin

// ---- shared parts ----

GameObject* Root(const char* name, const Vector3& boxCenter, const Vector3& boxSize) {
  // The box is in the root's own space with the road at y 0, so a centre at half the height rests
  // it on the road: centre 0.5 and height 1.0 span 0 to 1.
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(kObstacleLayer);
  root->AddComponent<BoxCollider>(boxCenter, boxSize);
  AudioSource* source = root->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->volume = 0.5f;
  GameAudio::Route(root, GameAudio::kTrackGroup);
  // Heard from where it stands: a rumble far down the road is faint, louder as it nears.
  DistanceRolloff* rolloff = root->AddComponent<DistanceRolloff>();
  // Copies the level set above, so the source's volume must be assigned first; a later change to
  // it would not reach the rolloff.
  rolloff->volume = source->volume;
  rolloff->minDistance = 6.0f;
  rolloff->maxDistance = 45.0f;
  return root;
}

// Tips the child "Pivot" over backwards (away from the character) in 0.35 s.
void AddTopple(GameObject* root, float degrees) {
  auto clip = std::make_shared<AnimationClip>("Topple");
  // The curve finds its target by name, so the child must be called exactly "Pivot". The turn is
  // linear: with 75 degrees, the board is at 37.5 after 0.175 s.
  clip->SetCurve("Pivot", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0.0f, 0.0f, 0.35f, degrees));
  auto* player = root->AddComponent<Animation>();
  player->clip = clip;
  // Keeps a fresh obstacle upright until something plays the clip.
  player->playAutomatically = false;
}

const Color kRed{0.82f, 0.16f, 0.12f};
const Color kWhite{0.95f, 0.95f, 0.92f};
const Color kWood{0.55f, 0.38f, 0.22f};
const Color kMetal{0.45f, 0.48f, 0.5f};
const Color kDarkMetal{0.22f, 0.25f, 0.27f};
const Color kGreen{0.2f, 0.45f, 0.25f};
const Color kSign{0.95f, 0.75f, 0.2f};

// ---- the templates ----

void Barricade() {
  GameObject* root = Root(ObstacleTemplates::kBarricade, {0.0f, 0.5f, 0.0f}, {0.9f, 1.0f, 0.3f});
  auto* b = root->AddComponent<SimpleBarricade>();
  b->impactedSound = GameSounds::Crash();
  Transform* pivot = ShapeBuilder::Pivot(root->transform(), "Pivot", {0.0f, 0.0f, 0.1f})->transform();
  const auto cube = PrimitiveMeshes::Cube();
  for (float x : {-0.38f, 0.38f})
    ShapeBuilder::Part(pivot, "Leg", cube, ShapeBuilder::Inked(kWhite), {x, 0.45f, -0.1f}, {0.08f, 0.9f, 0.12f});
  // Red and white stripes across the board.
  for (int i = 0; i < 5; ++i)
    ShapeBuilder::Part(pivot, "Stripe", cube, ShapeBuilder::Inked(i % 2 ? kWhite : kRed),
                       {-0.36f + 0.18f * static_cast<float>(i), 0.78f, -0.1f}, {0.18f, 0.26f, 0.06f});
  ShapeBuilder::Part(pivot, "Rail", cube, ShapeBuilder::Inked(kRed), {0.0f, 0.35f, -0.1f}, {0.9f, 0.08f, 0.05f});
  AddTopple(root, 75.0f);
  Addressables::RegisterTemplate(ObstacleTemplates::kBarricade, root);
}

void Hurdle() {
  GameObject* root = Root(ObstacleTemplates::kHurdle, {0.0f, 0.275f, 0.0f}, {kRoadWidth, 0.55f, 0.3f});
  auto* h = root->AddComponent<AllLaneObstacle>();
  h->impactedSound = GameSounds::Crash();
  Transform* pivot = ShapeBuilder::Pivot(root->transform(), "Pivot", {0.0f, 0.0f, 0.1f})->transform();
  const auto cube = PrimitiveMeshes::Cube();
  for (float x : {-1.6f, -0.55f, 0.55f, 1.6f})
    ShapeBuilder::Part(pivot, "Post", cube, ShapeBuilder::Inked(kWood), {x, 0.27f, -0.1f}, {0.1f, 0.55f, 0.1f});
  for (float y : {0.22f, 0.46f})
    ShapeBuilder::Part(pivot, "Plank", cube, ShapeBuilder::Inked(kWood), {0.0f, y, -0.13f}, {kRoadWidth, 0.12f, 0.04f});
  AddTopple(root, 85.0f);
  Addressables::RegisterTemplate(ObstacleTemplates::kHurdle, root);
}

void Overhead() {
  GameObject* root = Root(ObstacleTemplates::kOverhead, {0.0f, 1.7f, 0.0f}, {kRoadWidth, 1.8f, 0.3f});
  auto* o = root->AddComponent<AllLaneObstacle>();
  o->impactedSound = GameSounds::Crash();
  const auto cube = PrimitiveMeshes::Cube();
  const auto pole = PrimitiveMeshes::Cylinder();
  for (float x : {-1.85f, 1.85f})
    ShapeBuilder::Part(root->transform(), "Pole", pole, ShapeBuilder::Inked(kDarkMetal), {x, 1.4f, 0.0f}, {0.12f, 2.8f, 0.12f});
  ShapeBuilder::Part(root->transform(), "Board", cube, ShapeBuilder::Inked(kSign), {0.0f, 1.7f, 0.0f}, {kRoadWidth, 1.8f, 0.12f});
  ShapeBuilder::Part(root->transform(), "Band", cube, ShapeBuilder::Inked(kRed), {0.0f, 1.05f, -0.07f}, {kRoadWidth, 0.18f, 0.02f});
  ShapeBuilder::Part(root->transform(), "Band", cube, ShapeBuilder::Inked(kRed), {0.0f, 2.35f, -0.07f}, {kRoadWidth, 0.18f, 0.02f});
  Addressables::RegisterTemplate(ObstacleTemplates::kOverhead, root);
}

void Dumpster() {
  GameObject* root = Root(ObstacleTemplates::kDumpster, {0.0f, 0.45f, 0.0f}, {0.8f, 0.9f, 0.8f});
  auto* p = root->AddComponent<PatrollingObstacle>();
  p->impactedSound = GameSounds::Crash();
  p->patrollingSound = {GameSounds::Rumble()};
  // Slower sweeps than the construction values: a full sweep takes 3 to 6 seconds.
  p->minTime = 3.0f;
  p->maxTime = 6.0f;
  const auto cube = PrimitiveMeshes::Cube();
  ShapeBuilder::Part(root->transform(), "Bin", cube, ShapeBuilder::Inked(kGreen), {0.0f, 0.5f, 0.0f}, {0.8f, 0.7f, 0.8f});
  ShapeBuilder::Part(root->transform(), "Lid", cube, ShapeBuilder::Inked(kDarkMetal), {0.0f, 0.88f, 0.0f}, {0.84f, 0.06f, 0.84f});
  for (float x : {-0.3f, 0.3f})
    for (float z : {-0.3f, 0.3f})
      ShapeBuilder::Part(root->transform(), "Wheel", PrimitiveMeshes::Cylinder(), ShapeBuilder::Inked(kDarkMetal),
                         {x, 0.08f, z}, {0.16f, 0.06f, 0.16f}, {0.0f, 0.0f, 90.0f});
  Addressables::RegisterTemplate(ObstacleTemplates::kDumpster, root);
}

void Barrel() {
  GameObject* root = Root(ObstacleTemplates::kBarrel, {0.0f, 0.35f, 0.0f}, {0.7f, 0.7f, 0.7f});
  auto* m = root->AddComponent<Missile>();
  m->impactedSound = GameSounds::Crash();
  m->movingSound = {GameSounds::Roll()};
  // Lying across its lane, so it rolls toward the character.
  ShapeBuilder::Part(root->transform(), "Staves", PrimitiveMeshes::Cylinder(), ShapeBuilder::Inked(kWood),
                     {0.0f, 0.35f, 0.0f}, {0.7f, 0.7f, 0.7f}, {0.0f, 0.0f, 90.0f});
  for (float x : {-0.22f, 0.22f})
    ShapeBuilder::Part(root->transform(), "Hoop", PrimitiveMeshes::Cylinder(), ShapeBuilder::Inked(kMetal),
                       {x, 0.35f, 0.0f}, {0.74f, 0.06f, 0.74f}, {0.0f, 0.0f, 90.0f});
  Addressables::RegisterTemplate(ObstacleTemplates::kBarrel, root);
}

}  // namespace

// The builders share no state, so their order is free. Each call makes new roots under the same
// five names, which the segment layouts use to list their possible obstacles.
void ObstacleTemplates::Register() {
  Barricade();
  Hurdle();
  Overhead();
  Dumpster();
  Barrel();
}
