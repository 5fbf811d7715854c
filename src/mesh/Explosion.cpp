/*
 * A touch by the player leads into explode(), which swaps the object for a grid of cubes drawn
 * from one shared mesh and then pushes the bodies around it. The pivot must be known before the
 * first piece is placed. The pieces are made before the sphere query, so they can be among the
 * bodies it finds.
 */
#include "mesh/Explosion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace {

// The unit cube every piece draws: 1 x 1 x 1 around the origin, a face's four corners of
// its own (flat faces), clockwise seen from outside. Made once and shared by every piece.
MeshPtr UnitCube() {
  static const MeshPtr cube = [] {
    std::vector<Vector3> v, n;
    std::vector<uint32_t> tri;
    const Vector3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& f : faces) {
      // `up` must not be parallel to the face normal: for the top face, (0, 1, 0) would make the
      // cross product zero and collapse the face to a line.
      const Vector3 up = std::abs(f.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
      const Vector3 side = glm::cross(f, up);
      const uint32_t base = static_cast<uint32_t>(v.size());
      const float su[4] = {-1, -1, 1, 1}, sv[4] = {-1, 1, 1, -1};
      for (int i = 0; i < 4; ++i) {
        v.push_back(f * 0.5f + (side * su[i] + up * sv[i]) * 0.5f);
        n.push_back(f);
      }
      // Two triangles share the diagonal from corner 0 to corner 2; the second face, with base 4,
      // gets 4 5 6 and 4 6 7.
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) tri.push_back(base + k);
    }
    // Wind every triangle to face out of the cube.
    for (size_t i = 0; i < tri.size(); i += 3) {
      // A face's corners share one normal, so the first corner's stands for the triangle; swapping
      // two indices reverses its winding.
      const Vector3 face = glm::cross(v[tri[i + 1]] - v[tri[i]], v[tri[i + 2]] - v[tri[i]]);
      if (glm::dot(face, n[tri[i]]) < 0) std::swap(tri[i + 1], tri[i + 2]);
    }
    MeshPtr m = Mesh::Create("Cube");
    m->setVertices(v);
    m->setNormals(n);
    m->setTriangles(std::span<const uint32_t>(tri));
    m->RecalculateBounds();
    return m;
  }();
  return cube;
}

}  // namespace

// With the defaults, 0.2 * 5 * 0.5 gives 0.5. Once this has run, explode() keeps the result, so a
// later change of cubeSize or cubesInRow does not move the pivot.
void Explosion::ComputePivot() {
  cubesPivotDistance = cubeSize * static_cast<float>(cubesInRow) * 0.5f;
  cubesPivot = Vector3(cubesPivotDistance);
  m_State->pivotReady = true;
}

void Explosion::Start() { ComputePivot(); }

void Explosion::OnTriggerEnter(Collider* other) {
  if (other && other->gameObject()->name() == kPlayerName) explode();
}

void Explosion::explode() {
  State& s = *m_State;
  if (s.exploded) return;
  s.exploded = true;
  // A blast before the first frame (a contact in the very first physics step) still
  // places the block where it belongs.
  if (!s.pivotReady) ComputePivot();
  // The object is only deactivated, so its transform still gives the position for the pieces and
  // the blast.
  gameObject()->SetActive(false);
  for (int x = 0; x < cubesInRow; ++x)
    for (int y = 0; y < cubesInRow; ++y)
      for (int z = 0; z < cubesInRow; ++z) createPiece(x, y, z);

  const Vector3 centre = transform()->position();
  Physics::OverlapSphere(centre, explosionRadius, s.nearby);
  for (Collider* c : s.nearby)
    if (Rigidbody* body = c->attachedRigidbody())
      body->AddExplosionForce(explosionForce, centre, explosionRadius, explosionUpward);
  // No collider pointer is kept past the blast.
  s.nearby.clear();
}

GameObject* Explosion::createPiece(int x, int y, int z) {
  GameObject* piece = GameObject::Create("Cube");
  Transform* t = piece->transform();
  t->setPosition(transform()->position() +
                 Vector3(cubeSize * static_cast<float>(x), cubeSize * static_cast<float>(y),
                         cubeSize * static_cast<float>(z)) -
                 cubesPivot);
  t->setLocalScale(Vector3(cubeSize));
  piece->AddComponent<MeshFilter>(UnitCube());
  piece->AddComponent<MeshRenderer>()->setSharedMaterial(pieceMaterial);
  piece->AddComponent<BoxCollider>();
  piece->AddComponent<Rigidbody>()->setMass(cubeSize);
  return piece;
}
