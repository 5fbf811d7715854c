#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Scene.h"

namespace engine {

Transform::~Transform() {
  // The engine detaches children and parent before deleting; this keeps pointers sane if an
  // object is deleted some other way (engine teardown).
  if (m_Run->parent) DetachFromParent();
  for (Transform* c : m_Run->children) c->m_Run->parent = nullptr;
}

// Descends into children that are already dirty too, because changeCount has to rise on each
// change even if nobody read the matrix in between. The cost grows with the size of the subtree.
void Transform::MarkChanged() {
  m_Run->worldDirty = true;
  ++m_Run->changeCount;
  ++s_GlobalChangeCount;
  hasChanged = true;
  for (Transform* c : m_Run->children) c->MarkChanged();
}

void Transform::setLocalPosition(const Vector3& p) {
  m_LocalPosition = p;
  MarkChanged();
}
void Transform::setLocalRotation(const Quaternion& r) {
  // Repeated products, as in Rotate, drift away from unit length; normalizing here stops that from
  // building up.
  m_LocalRotation = glm::normalize(r);
  MarkChanged();
}
void Transform::setLocalScale(const Vector3& s) {
  m_LocalScale = s;
  MarkChanged();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (m_Run->worldDirty) {
    Matrix4x4 local = math::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    // The parent refreshes its own cache first, so a chain of dirty ancestors is rebuilt from the
    // top down. With the parent on the left, a point is placed locally first.
    m_Run->world = m_Run->parent ? m_Run->parent->localToWorldMatrix() * local : local;
    m_Run->worldDirty = false;
  }
  return m_Run->world;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

// Multiplies the local rotations up the chain instead of reading the matrix, where scale is mixed
// in.
Quaternion Transform::rotation() const {
  Quaternion r = m_LocalRotation;
  for (const Transform* p = m_Run->parent; p; p = p->m_Run->parent) r = p->m_LocalRotation * r;
  return r;
}

// Multiplies scales per axis: (1,3,1) under (2,2,2) gives (2,6,2). Rotations in between are
// ignored, so under an unevenly scaled, rotated parent this is an approximation.
Vector3 Transform::lossyScale() const {
  Vector3 s = m_LocalScale;
  for (const Transform* p = m_Run->parent; p; p = p->m_Run->parent) s *= p->m_LocalScale;
  return s;
}

void Transform::setPosition(const Vector3& p) {
  // The parent's matrix is undone: with the parent at x 10 and scale 2, unrotated, world x 14
  // becomes local x 2.
  if (m_Run->parent)
    m_LocalPosition = Vector3(glm::inverse(m_Run->parent->localToWorldMatrix()) * Vector4(p, 1.0f));
  else
    m_LocalPosition = p;
  MarkChanged();
}

void Transform::setRotation(const Quaternion& r) {
  // Solves parent * local = r for the local rotation.
  m_LocalRotation = m_Run->parent ? glm::normalize(glm::inverse(m_Run->parent->rotation()) * r) : glm::normalize(r);
  MarkChanged();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  setRotation(r);
  setPosition(p);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
  return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}

// Without worldSpace the delta runs along this transform's own axes, but its length is not scaled.
void Transform::Translate(const Vector3& delta, bool worldSpace) {
  if (worldSpace)
    setPosition(position() + delta);
  else
    setPosition(position() + TransformDirection(delta));
}

// A turn about world axes multiplies on the left, one about the own axes on the right.
void Transform::Rotate(const Vector3& e, bool worldSpace) {
  Quaternion q = math::Euler(e);
  if (worldSpace)
    setRotation(q * rotation());
  else
    setLocalRotation(m_LocalRotation * q);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - position();
  // A target at the own position gives no direction, so the rotation stays as it is.
  if (glm::length(d) > 1e-9f) setRotation(math::LookRotation(d, up));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->m_Run->parent) t = t->m_Run->parent;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->m_Run->parent)
    if (t == ancestor) return true;
  return false;
}

// A negative index, or one at or past the end, appends. The old parent's list is not touched, so
// the child must be detached first or it would be listed twice.
void Transform::AttachChild(Transform* child, int index) {
  child->m_Run->parent = this;
  if (index < 0 || index >= static_cast<int>(m_Run->children.size()))
    m_Run->children.push_back(child);
  else
    m_Run->children.insert(m_Run->children.begin() + index, child);
}

void Transform::DetachFromParent() {
  if (!m_Run->parent) return;
  auto& siblings = m_Run->parent->m_Run->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  m_Run->parent = nullptr;
}

namespace {
// Hands each object of the subtree from one scene to the other, the parent before its children.
void MoveToScene(GameObject* go, Scene* from, Scene* to) {
  to->Adopt(from->Release(go));
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) MoveToScene(t->GetChild(i)->gameObject(), from, to);
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_Run->parent) return;
  // IsChildOf is true for the transform itself, so it cannot become its own parent either. A cycle
  // would make the loops that climb the parents endless.
  if (parent && parent->IsChildOf(this)) {
    Debug::LogError("SetParent refused: the new parent lies under the object itself.", gameObject());
    return;
  }
  // Read before detaching, because these values still depend on the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  DetachFromParent();
  GameObject* go = gameObject();
  // With a null parent the object stays in the scene it is in.
  if (parent) {
    Scene* from = go->scene();
    Scene* to = parent->gameObject()->scene();
    if (from && to && from != to) MoveToScene(go, from, to);
    parent->AttachChild(this);
  }
  if (worldPositionStays) {
    m_LocalRotation = m_Run->parent ? glm::normalize(glm::inverse(m_Run->parent->rotation()) * worldRot) : worldRot;
    // World scale 6 under a parent scale of 2 becomes 3. Where the parent's scale is 0 no division
    // is possible and the world value is stored.
    Vector3 ps = m_Run->parent ? m_Run->parent->lossyScale() : Vector3(1.0f);
    m_LocalScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                           ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    m_Run->worldDirty = true;
    m_LocalPosition = m_Run->parent ? Vector3(glm::inverse(m_Run->parent->localToWorldMatrix()) * Vector4(worldPos, 1.0f))
                               : worldPos;
  }
  MarkChanged();
  // Comes last, so the engine sees the finished links and placement.
  if (Engine* e = Engine::currentOrNull()) e->RefreshHierarchy(go);
}

void Transform::SetSiblingIndex(int index) {
  if (!m_Run->parent) return;
  auto& s = m_Run->parent->m_Run->children;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The list is already one shorter here: of 3 siblings, index 5 becomes 2, the last place. Order
  // does not affect placement, so nothing is marked as changed.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (m_Run->parent) SetSiblingIndex(static_cast<int>(m_Run->parent->m_Run->children.size()));
}

// Without a slash only direct children are compared. For "a/b", each child named "a" is tried in
// turn until one holds a "b".
Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : m_Run->children) {
    if (c->gameObject()->name() != head) continue;
    if (slash == std::string_view::npos) return c;
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

}  // namespace engine
