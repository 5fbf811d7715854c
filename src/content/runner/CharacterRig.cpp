/*
 * Assembles the running character: a controller object, a body below it that meets the track, and
 * a ground shadow apart from both. Build sets the movement values and sounds, then links
 * controller and collider in both directions, since each needs the other during a run. It returns
 * pointers to the main pieces for the scene to connect further.
 */
#include "content/runner/CharacterRig.h"

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "content/audio/GameAudio.h"
#include "content/audio/GameSounds.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {
// These sources sound on demand, so starting with the scene is turned off. The source is added
// before the object is routed, so that there is one to route.
AudioSource* QuietSource(GameObject* go) {
  AudioSource* src = go->AddComponent<AudioSource>();
  src->playOnAwake = false;
  GameAudio::Route(go, GameAudio::kPlayerGroup);
  return src;
}
}  // namespace

CharacterRig::Parts CharacterRig::Build() {
  Parts parts;
  GameObject* rig = GameObject::Create("Character");
  rig->transform()->setPosition(CharacterInputController::k_StartingPosition);
  QuietSource(rig);
  CharacterInputController* ctrl = rig->AddComponent<CharacterInputController>();
  ctrl->laneChangeSpeed = kLaneChangeSpeed;
  ctrl->maxLife = 3;
  ctrl->jumpLength = kJumpLength;
  ctrl->jumpHeight = kJumpHeight;
  ctrl->slideLength = kSlideLength;
  ctrl->slideSound = GameSounds::Slide();
  ctrl->laneChangeSound = GameSounds::LaneChange();
  ctrl->powerUpUseSound = GameSounds::PowerUpUse();
  GameObject* powerupAudio = GameObject::Create("PowerupAudio", rig->transform());
  AudioSource* powerupSource = QuietSource(powerupAudio);
  // A looping sound gets a source and object of its own, so it can be stopped without cutting off
  // the controller's short sounds.
  powerupSource->loop = true;
  ctrl->powerupSource = powerupSource;

  GameObject* bodyObj = GameObject::Create("Body", rig->transform());
  BoxCollider* box = bodyObj->AddComponent<BoxCollider>(kBoxCenter, kBoxSize);
  box->setIsTrigger(true);
  Rigidbody* rb = bodyObj->AddComponent<Rigidbody>();
  // Kinematic and without gravity, the body stays where its transform is put; the physics step
  // would otherwise pull it off its lane or jump curve.
  rb->setIsKinematic(true);
  rb->setUseGravity(false);
  QuietSource(bodyObj);
  CharacterCollider* collider = bodyObj->AddComponent<CharacterCollider>();
  collider->controller = ctrl;
  collider->coinSound = GameSounds::Fishbone();
  collider->premiumSound = GameSounds::Premium();
  ctrl->characterCollider = collider;

  // The knock-out effect: a burst of stars around the head, hidden until the last life goes.
  GameObject* ko = GameObject::Create("KO", bodyObj->transform());
  ko->transform()->setLocalPosition({0, 1.3f, 0});
  ParticleSystem* stars = ko->AddComponent<ParticleSystem>();
  stars->main.duration = 1.0f;
  stars->main.loop = true;
  stars->main.startLifetime = ParticleValue(0.6f, 0.9f);
  stars->main.startSpeed = ParticleValue(0.6f, 1.2f);
  stars->main.startSize = ParticleValue(0.08f, 0.16f);
  stars->main.startColor = {1.0f, 0.9f, 0.3f, 1};
  // At 24 stars a second living at most 0.9 s, about 22 exist at once, so this cap isn't reached.
  stars->main.maxParticles = 40;
  stars->main.randomSeed = 7;
  stars->emission.rateOverTime = 24;
  stars->shape.shapeType = ParticleSystemShapeType::Sphere;
  stars->shape.radius = 0.3f;
  stars->colorOverLifetime.enabled = true;
  stars->sizeOverLifetime.enabled = true;
  stars->sizeOverLifetime.endScale = 0.2f;
  collider->koParticle = stars;
  ko->SetActive(false);

  // Made without a parent, so a jump that lifts the body doesn't carry the shadow up with it.
  GameObject* shadow = ShapeBuilder::Part(nullptr, "BlobShadow", PrimitiveMeshes::Disc(),
                                          ShapeBuilder::Transparent({0.0f, 0.0f, 0.0f, 0.35f}),
                                          {0, CharacterInputController::k_ShadowGroundOffset, 2},
                                          {0.7f, 1.0f, 0.55f});
  ctrl->blobShadow = shadow;

  parts.controllerObject = rig;
  parts.controller = ctrl;
  parts.collider = collider;
  parts.shadow = shadow;
  return parts;
}
