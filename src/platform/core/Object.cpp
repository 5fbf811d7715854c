/*
 * Gives every object an id made of a slot index and a generation, resolves ids back to pointers,
 * and routes destroy requests to the engine. Constructors register and the destructor unregisters,
 * so a handle to a destroyed object resolves to null. During Instantiate the order differs: ids
 * are reserved first and bound as each copy is constructed.
 */
#include "platform/core/Object.h"

#include <vector>

#include "platform/app/Debug.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {


namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  bool reserved = false;
};
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> free;
  size_t live = 0;
  uint64_t created = 0;  // every Bind, see createdCount()
};
// A function-local static is built on first use, so objects created during static initialisation
// elsewhere find it ready.
Registry& R() {
  static Registry r;
  return r;
}
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}
}  // namespace

ObjectId ObjectRegistry::Reserve() {
  Registry& r = R();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
    // There are never more free slots than slots: growing the free list here, in a frame
    // that creates an object, keeps destruction frames from allocating.
    if (r.free.capacity() < r.slots.capacity()) r.free.reserve(r.slots.capacity());
  }
  // Until Bind stores a pointer, the returned id resolves to null.
  r.slots[index].reserved = true;
  return ObjectId{index, r.slots[index].generation};
}

void ObjectRegistry::Bind(ObjectId id, Object* obj) {
  Slot& s = R().slots[id.index];
  s.object = obj;
  s.reserved = false;
  ++R().live;
  ++R().created;
}

ObjectId ObjectRegistry::Register(Object* obj) {
  ObjectId id = Reserve();
  Bind(id, obj);
  return id;
}

void ObjectRegistry::Unregister(ObjectId id) {
  Registry& r = R();
  if (!id.valid() || id.index >= r.slots.size()) return;
  Slot& s = r.slots[id.index];
  // A stale id, or a second call with the same one, stops here and cannot free a slot that now
  // belongs to another object.
  if (s.generation != id.generation) return;
  // A slot that was reserved but never bound was not counted as live.
  if (s.object) --r.live;
  s.object = nullptr;
  s.reserved = false;
  // Invalidates every handle still holding the old id: after {5, 1} is released, slot 5 is next
  // issued as {5, 2}. If the counter wraps, 0 is skipped, so no issued id carries it.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  r.free.push_back(id.index);
}

Object* ObjectRegistry::Resolve(ObjectId id) {
  Registry& r = R();
  if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectRegistry::liveCount() { return R().live; }
uint64_t ObjectRegistry::createdCount() { return R().created; }

Object::Object() : m_Id(ObjectRegistry::Register(this)) {}

Object::Object(const Object& other) {
  ObjectId mapped = detail::Remap(other.m_Id);
  // A changed id means Instantiate reserved one for this copy, so it is bound rather than
  // registered anew. An object outside the table, or copied at another time, gets a fresh id.
  if (detail::t_Remap != nullptr && !(mapped == other.m_Id)) {
    m_Id = mapped;
    ObjectRegistry::Bind(m_Id, this);
  } else {
    m_Id = ObjectRegistry::Register(this);
  }
}

Object::~Object() { ObjectRegistry::Unregister(m_Id); }

const std::string& Object::name() const { return EmptyName(); }

void Object::Destroy(Object* obj) {
  if (!obj) return;
  Engine* e = Engine::currentOrNull();
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // With an engine the object is only marked and stays valid until it is swept; without one
    // there is no sweep, so it is deleted at once.
    if (e) e->MarkForDestroy(go);
    else delete go;
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Debug::LogError("A Transform cannot be destroyed; destroy its game object instead.", c);
      return;
    }
    if (e) e->MarkForDestroy(c);
  } else {
    Debug::LogWarning("Data assets belong to the asset catalog and are not destroyed.", obj);
  }
}

// Takes the same routes as Destroy but through DestroyNow, so callers must not use obj afterwards.
// Data assets match neither cast and are left alone.
void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  Engine* e = Engine::currentOrNull();
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (e) e->DestroyNow(go);
    else delete go;
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Debug::LogError("A Transform cannot be destroyed; destroy its game object instead.", c);
      return;
    }
    if (e) e->DestroyNow(c);
  }
}

}  // namespace engine
