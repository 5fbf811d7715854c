#pragma once
// A breakable object that shatters into a block of small physical cubes when the object
// named "Player" touches its trigger volume, and blows everything nearby apart.
//
// explode() deactivates the object (it disappears and its trigger falls silent), builds
// cubesInRow³ cubes of edge cubeSize (and mass cubeSize) at the object's position plus
// (cubeSize·x, cubeSize·y, cubeSize·z) minus cubesPivot, x outermost and z innermost, then
// pushes every body with a volume within explosionRadius away from the object's position
// with the physics engine's explosion force (explosionUpward lifts the blast). The cubes
// stay in the scene as ordinary physical objects. It fires once.
//
// Note where the block lands: with the defaults the cube centres run from -0.5 to +0.3 on
// each axis around the object's position (the block is half a cube off centre), so content
// places the object's own look the same way.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class Explosion final : public engine::Behaviour {
  ENGINE_COMPONENT(Explosion)
 public:
  static constexpr const char* kPlayerName = "Player";

  float cubeSize = 0.2f;     // edge of one cube (world units), and its mass (kg)
  int cubesInRow = 5;        // cubes per edge of the block
  float cubesPivotDistance = 0;                 // cubeSize × cubesInRow ÷ 2, set before the first frame
  engine::Vector3 cubesPivot{0, 0, 0};          // that distance on every axis
  float explosionForce = 50;   // strength of the blast (newtons at the centre, for one step)
  float explosionRadius = 4;   // reach of the blast (world units)
  float explosionUpward = 0.4f;  // how far below the object the blast seems to come from
  // The cubes' look; null draws them with the renderer's plain white.
  engine::MaterialPtr pieceMaterial;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  void explode();
  // One cube of the block; returns it.
  engine::GameObject* createPiece(int x, int y, int z);

  bool exploded() const { return m_State->exploded; }

 private:
  void ComputePivot();
  struct State {
    bool pivotReady = false;
    bool exploded = false;
    std::vector<engine::Collider*> nearby;
  };
  engine::Fresh<State> m_State;
};
