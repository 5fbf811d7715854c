#pragma once
// "Rascal Raccoon", the second character: a grey raccoon built from simple shapes, with a
// black mask, a ringed bushy tail, its own animation controller and voice, and three
// accessories (a cap, a backpack and star-shaped shades). Register() puts the template in
// the catalog under its name with the label "characters".
//
// Like Alley Tom, the model stands on its origin, faces +z, is about 1.2 units tall, and
// everything the animations move hangs under "Pivot".
//
// Animation controller: bools "Dead", "Moving", "Jumping", "Sliding", float "JumpSpeed",
// trigger "Hit", int "IdleVariant"; states "Start" (waiting; every loop draws one of three
// idle variants), "LookAround" and "TailFlick" (the other two), "runStart", "Run", "Jump"
// and "Slide" (both played at "JumpSpeed"), "Hit" (restarts the run when left), "Death".

#include <memory>

#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"

class Raccoon {
 public:
  static constexpr const char* kName = "Rascal Raccoon";
  static constexpr int kCost = 4000;        // fishbones
  static constexpr int kPremiumCost = 15;   // premium
  static constexpr float kHitDuration = 0.8f;  // seconds the track stands still after a hit

  // Builds the template and registers it (again) in the catalog.
  static void Register();
  static engine::GameObject* BuildTemplate();
  // The controller every copy of the model shares.
  static std::shared_ptr<engine::AnimatorController> Controller();
};
