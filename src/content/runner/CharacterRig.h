#pragma once
// The running character's rig in the runner scene:
//   "Character"   the controller object: CharacterInputController, its AudioSource (jump and
//                 slide sounds) and a child "PowerupAudio" with the power-up source
//   "Body"        child of it: CharacterCollider, a trigger BoxCollider standing on the
//                 ground, a kinematic Rigidbody (so the trigger meets the static track) and
//                 an AudioSource (pickups, hits); with the knock-out effect "KO" under it
//   "BlobShadow"  a dark disc the controller keeps on the ground below the body
// The run set-up attaches the character model under the body at each run start.
//
// Tuned values (see Build): lanes change in 1/15 s, a jump covers 3 units of track at the
// lowest speed and peaks 1.4 units up, a slide covers 3 units.

#include "platform/core/GameObject.h"

class CharacterInputController;
class CharacterCollider;

class CharacterRig {
 public:
  static constexpr float kLaneChangeSpeed = 15.0f;  // local units per second
  static constexpr float kJumpLength = 3.0f;        // track units at the lowest speed
  static constexpr float kJumpHeight = 1.4f;        // local units
  static constexpr float kSlideLength = 3.0f;       // track units at the lowest speed
  // The standing box: 0.5 wide, 1.2 tall, 0.4 deep, its bottom 0.1 above the ground.
  static inline const engine::Vector3 kBoxCenter{0.0f, 0.7f, 0.0f};
  static inline const engine::Vector3 kBoxSize{0.5f, 1.2f, 0.4f};

  struct Parts {
    engine::GameObject* controllerObject = nullptr;
    CharacterInputController* controller = nullptr;
    CharacterCollider* collider = nullptr;
    engine::GameObject* shadow = nullptr;
  };
  // Builds the rig in the scene being built.
  static Parts Build();
};
