#pragma once
// "Alley Tom", the default character: a grey alley cat built from simple shapes, with its
// animation controller, sounds and two accessories. Register() puts the template in the
// catalog under its name with the label "characters" (the character registry and the track
// manager find it there).
//
// The model stands on its origin, faces +z and is about 1.25 units tall. Everything the
// animations move hangs under "Pivot" (turned about the feet for slides and falls).
//
// Animation controller: bools "Dead", "Moving", "Jumping", "Sliding", float "JumpSpeed",
// trigger "Hit", int "IdleVariant"; states "Start" (waiting, picks an idle variant on entry),
// "Wave" (the second idle variant), "runStart", "Run", "Jump" and "Slide" (both played at
// "JumpSpeed"), "Hit" (restarts the run when left) and "Death".

#include <memory>

#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"

class AlleyTom {
 public:
  static constexpr const char* kName = "Alley Tom";
  static constexpr float kHitDuration = 0.8f;  // seconds the track stands still after a hit

  // Builds the template and registers it (again) in the catalog.
  static void Register();
  // A new template of the model, outside every scene.
  static engine::GameObject* BuildTemplate();
  // The controller every copy of the model shares.
  static std::shared_ptr<engine::AnimatorController> Controller();
};
