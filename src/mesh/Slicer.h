#pragma once
// The blade that cuts what it touches. Sits on the blade object, which carries its own
// collision volume (the plane of the cut comes from that volume's world box and the blade's
// up and right directions, so it runs through the box's centre and faces the blade's back).
//
// When the blade's volume meets an object tagged "Slicable" and the cool-down has run out,
// the cool-down is charged with a second and the object is cut (MeshCut) as it was when the
// blade touched it (the physics step that reports the touch has already pushed it on), and the
// pieces start there: the object is destroyed and two new physical objects take its place,
// one per side, each with the mesh of its piece (vertices in world coordinates, the object
// at the origin), the cut object's material, a convex mesh volume of that mesh, a default
// rigid body and the tag "Slicable", so pieces can be cut again. A cut that misses, or that is abandoned (a bad mesh, the plane
// through a corner), leaves the object whole; the cool-down stays charged. Anything not
// tagged "Slicable" is ignored and costs no cool-down.
//
// The cut runs inside the collision moment; it is linear in the object's triangles.

#include <string_view>
#include <vector>

#include "mesh/MeshCut.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
}

class Slicer final : public engine::Behaviour {
  ENGINE_COMPONENT(Slicer)
 public:
  using Triangle = MeshCut::Triangle;
  static constexpr float kCoolDown = 1.0f;  // seconds between cuts
  static constexpr std::string_view kSlicableTag = "Slicable";

  // Seconds until the next cut is possible (it is when timer() <= 0). A blade starts at
  // kCoolDown, so nothing is cut during its first second.
  float timer() const { return m_State->timer; }
  void setTimer(float seconds) { m_State->timer = seconds; }

  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Cuts the object that was hit (collision.gameObject) by the blade's plane.
  void slice(const engine::Collision& collision);

  // What the last slice did, and the two pieces it made (null unless it cut).
  MeshCut::Outcome lastOutcome() const { return m_State->outcome; }
  engine::GameObject* lastPieceA() const { return m_State->pieceA.get(); }
  engine::GameObject* lastPieceB() const { return m_State->pieceB.get(); }

 private:
  struct State {
    float timer = kCoolDown;
    MeshCut::Outcome outcome = MeshCut::Outcome::Missed;
    engine::Handle<engine::GameObject> pieceA, pieceB;
    MeshCut cut;
    std::vector<uint32_t> indices;  // the hit mesh's triangles when it has several sub-meshes
    std::vector<engine::Vector3> pieceVertices;
    std::vector<uint32_t> pieceIndices;
  };
  engine::Fresh<State> m_State;
};
