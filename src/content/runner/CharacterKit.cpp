#include "content/runner/CharacterKit.h"

#include "character/Character.h"
#include "character/CharacterAccessories.h"
#include "character/RestartRunning.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"

using namespace engine;

GameObject* CharacterKit::Limb(Transform* parent, const char* name, const Vector3& joint, float length,
                               float thickness, const Color& color, const Color& pawColor, float pawScale) {
  GameObject* pivot = ShapeBuilder::Pivot(parent, name, joint);
  ShapeBuilder::Part(pivot->transform(), "Shape", PrimitiveMeshes::Cylinder(), ShapeBuilder::Lit(color),
                     {0, -length * 0.5f, 0}, {thickness, length, thickness});
  ShapeBuilder::Part(pivot->transform(), "Paw", PrimitiveMeshes::Sphere(), ShapeBuilder::Lit(pawColor),
                     {0, -length, 0.02f}, Vector3(thickness * pawScale));
  return pivot;
}

CharacterAccessories* CharacterKit::Accessory(GameObject* obj, const char* name, int32_t cost, int32_t premiumCost) {
  auto* a = obj->AddComponent<CharacterAccessories>();
  a->accessoryName = name;
  a->cost = cost;
  a->premiumCost = premiumCost;
  obj->SetActive(false);  // shown by SetupAccesory
  return a;
}

void CharacterKit::Animate(GameObject* root, Character* character, std::shared_ptr<AnimatorController> controller) {
  Animator* animator = root->AddComponent<Animator>();
  animator->setController(std::move(controller));
  character->animator = animator;
}

std::shared_ptr<AnimationClip> CharacterKit::Clip(const char* name, bool loop) {
  auto c = std::make_shared<AnimationClip>(name);
  c->setLooping(loop);
  return c;
}

void CharacterKit::Key(AnimationClip& clip, const char* path, AnimatedProperty p, std::initializer_list<Keyframe> keys) {
  clip.SetCurve(path, p, AnimationCurve(keys));
}

CharacterKit::Graph CharacterKit::Controller(const char* name, const Clips& clips) {
  Graph g;
  auto ctrl = std::make_shared<AnimatorController>(name);
  g.controller = ctrl;
  ctrl->AddBool("Dead");
  ctrl->AddBool("Moving");
  ctrl->AddBool("Jumping");
  ctrl->AddBool("Sliding");
  ctrl->AddFloat("JumpSpeed", 1.0f);
  ctrl->AddTrigger("Hit");
  ctrl->AddInteger("IdleVariant");

  g.start = ctrl->AddState("Start", clips.idle);
  for (const IdleVariant& v : clips.variants) g.variants.push_back(ctrl->AddState(v.name, v.clip));
  AnimatorState* runStart = ctrl->AddState("runStart", clips.runStart);
  AnimatorState* run = ctrl->AddState("Run", clips.run);
  AnimatorState* jump = ctrl->AddState("Jump", clips.jump);
  AnimatorState* slide = ctrl->AddState("Slide", clips.slide);
  AnimatorState* hit = ctrl->AddState("Hit", clips.hit);
  AnimatorState* death = ctrl->AddState("Death", clips.death);
  ctrl->SetDefaultState(g.start);

  runStart->AddTransition(run, true);
  for (AnimatorState* from : {runStart, run}) {
    from->AddTransition(jump)->AddCondition(AnimatorConditionMode::If, 0, "Jumping");
    from->AddTransition(slide)->AddCondition(AnimatorConditionMode::If, 0, "Sliding");
  }
  jump->AddTransition(slide)->AddCondition(AnimatorConditionMode::If, 0, "Sliding");
  jump->AddTransition(run)->AddCondition(AnimatorConditionMode::IfNot, 0, "Jumping");
  slide->AddTransition(jump)->AddCondition(AnimatorConditionMode::If, 0, "Jumping");
  slide->AddTransition(run)->AddCondition(AnimatorConditionMode::IfNot, 0, "Sliding");
  jump->SetSpeedParameter("JumpSpeed");
  slide->SetSpeedParameter("JumpSpeed");

  hit->AddStateMachineBehaviour<RestartRunning>();
  hit->AddTransition(run, true);

  ctrl->AddAnyStateTransition(hit)->AddCondition(AnimatorConditionMode::If, 0, "Hit");
  ctrl->AddAnyStateTransition(death)->AddCondition(AnimatorConditionMode::If, 0, "Dead");
  return g;
}
