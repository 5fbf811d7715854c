#pragma once
// What both runner characters (AlleyTom, Raccoon) are made of besides their own looks: a
// limb, an accessory, the clip helpers and the animator graph around their own clips.
//
// The graph (Controller): bools "Dead", "Moving", "Jumping", "Sliding", float "JumpSpeed"
// (1), trigger "Hit", int "IdleVariant"; states "Start" (the default, waiting), then the
// character's own idle variants (it adds their draw and transitions), "runStart" (into
// "Run" when done), "Run", "Jump" and "Slide" (from "runStart", "Run" and each other while
// "Jumping" / "Sliding" is set, back to "Run" when it is not; both played at "JumpSpeed"),
// "Hit" (restarts the track when left, then "Run") and "Death", both from any state with
// the hit first, so its trigger is always used up (a trigger left set would replay the hit
// at the start of a second chance); on the fatal hit "Death" takes over at the next step.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

class Character;
class CharacterAccessories;

class CharacterKit {
 public:
  // A limb hanging from `joint` under `parent`: a pivot named `name` with a cylinder `length`
  // long and `thickness` wide down from it, ending in a paw of `pawColor`, `pawScale` times
  // as thick.
  static engine::GameObject* Limb(engine::Transform* parent, const char* name, const engine::Vector3& joint,
                                  float length, float thickness, const engine::Color& color,
                                  const engine::Color& pawColor, float pawScale);
  // `obj` becomes an accessory of that name and price, hidden until SetupAccesory shows it.
  static CharacterAccessories* Accessory(engine::GameObject* obj, const char* name, int32_t cost,
                                         int32_t premiumCost);

  // An Animator on `root` playing `controller`, which the character moves.
  static void Animate(engine::GameObject* root, Character* character,
                      std::shared_ptr<engine::AnimatorController> controller);

  static std::shared_ptr<engine::AnimationClip> Clip(const char* name, bool loop);
  static void Key(engine::AnimationClip& clip, const char* path, engine::AnimatedProperty p,
                  std::initializer_list<engine::Keyframe> keys);

  struct IdleVariant {
    const char* name;
    std::shared_ptr<engine::AnimationClip> clip;
  };
  struct Clips {
    std::shared_ptr<engine::AnimationClip> idle;  // "Start"
    std::vector<IdleVariant> variants;
    std::shared_ptr<engine::AnimationClip> runStart, run, jump, slide, hit, death;
  };
  struct Graph {
    std::shared_ptr<engine::AnimatorController> controller;
    engine::AnimatorState* start = nullptr;
    std::vector<engine::AnimatorState*> variants;  // in the order of Clips::variants
  };
  static Graph Controller(const char* name, const Clips& clips);
};
