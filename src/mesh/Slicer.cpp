#include "mesh/Slicer.h"

#include <span>
#include <string>

#include "platform/app/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;

void Slicer::Update() {
  if (m_State->timer > 0) m_State->timer -= Time::deltaTime();
}

void Slicer::OnCollisionEnter(const Collision& collision) {
  if (m_State->timer > 0) return;
  if (!collision.gameObject || !collision.gameObject->CompareTag(kSlicableTag)) return;
  m_State->timer += kCoolDown;
  slice(collision);
}

void Slicer::slice(const Collision& collision) {
  State& s = *m_State;
  s.outcome = MeshCut::Outcome::Abandoned;
  s.pieceA.reset();
  s.pieceB.reset();
  GameObject* target = collision.gameObject;
  if (!target) return;

  // The plane: through the centre of the blade's world box, along its up and right.
  const Collider* own = GetComponent<Collider>();
  if (!own) {
    Debug::LogWarning("Slicer: the blade has no collision volume to cut with.", this);
    return;
  }
  const Bounds box = own->bounds();
  const Vector3 c = box.center, e = box.extents;
  const Vector3 u = transform()->up(), r = transform()->right();
  const Vector3 p1 = c + u * e.y;
  const Vector3 p2 = c + u * e.y + r * e.x;
  const Vector3 p3 = c - u * e.y + r * e.x;
  const MeshCut::Plane plane = MeshCut::Plane::Through(p1, p2, p3);

  const MeshFilter* filter = target->GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
  if (!mesh) {
    Debug::LogWarning("Slicer: " + target->name() + " has no mesh to cut; it stays whole.", this);
    return;
  }
  std::span<const uint32_t> indices;
  if (mesh->subMeshCount() == 1) {
    indices = mesh->GetTriangles(0);
  } else {
    s.indices = mesh->triangles();
    indices = s.indices;
  }

  // The object as it was when the blade touched it: the step that reported the contact has
  // already pushed it on, out of the blade's plane when the blade met it edge-first, and
  // often into the table under it. The pieces start from there too: where the step found the
  // object, clear of what it rests on (pieces made inside the table would be flung off it).
  const Matrix4x4 toWorld =
      glm::inverse(collision.otherMotionSinceContact) * target->transform()->localToWorldMatrix();
  s.outcome = s.cut.Cut(mesh->vertices(), indices, toWorld, plane);
  if (s.outcome == MeshCut::Outcome::Abandoned) {
    Debug::LogWarning("Slicer: the cut of " + target->name() + " was abandoned (" +
                          MeshCut::Describe(s.cut.problem()) + "); it stays whole.",
                      this);
    return;
  }
  if (s.outcome == MeshCut::Outcome::Missed) return;

  const MeshRenderer* renderer = target->GetComponent<MeshRenderer>();
  const MaterialPtr material = renderer ? renderer->sharedMaterial() : nullptr;
  const std::string name = target->name();
  Object::Destroy(target);

  auto makePiece = [&](const std::vector<Triangle>& side) {
    MeshCut::BuildPiece(side, s.pieceVertices, s.pieceIndices);
    MeshPtr piece = Mesh::Create("Slice");
    piece->setVertices(s.pieceVertices);
    piece->setTriangles(std::span<const uint32_t>(s.pieceIndices));
    piece->RecalculateNormals();
    piece->RecalculateBounds();
    // At the origin, unturned and unscaled: the vertices are already in the world.
    GameObject* go = GameObject::Create(name);
    go->setTag(std::string(kSlicableTag));
    go->AddComponent<MeshFilter>(piece);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(material);
    go->AddComponent<MeshCollider>(piece);
    go->AddComponent<Rigidbody>();
    return go;
  };
  s.pieceA = makePiece(s.cut.sideA());
  s.pieceB = makePiece(s.cut.sideB());
}
