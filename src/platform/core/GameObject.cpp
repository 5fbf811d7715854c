/*
 * Creates game objects, hands each to the scene that owns it, keeps its component list and
 * searches the loaded scenes. Construction puts the Transform in slot 0 of the list, and removal,
 * teardown and copying all rely on it being there. Copying goes through Instantiator in two
 * passes, first objects and Transforms, then the other components, while a thread-local remap
 * table turns ids inside the source into ids of the copy. Each Instantiate overload then places
 * the root and closes the deferred awake that Copy opened, in that order.
 */
#include "platform/core/GameObject.h"

#include <unordered_map>

#include "platform/app/Debug.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/scene/Scene.h"

namespace engine {

// ---- creation ----

GameObject::GameObject(std::string name) : m_Name(std::move(name)) {
  // Attached by hand because Attach refuses a Transform. The component list owns it;
  // m_Run->transform is a plain pointer to the same object.
  m_Run->transform = new Transform();
  m_Run->transform->m_GameObject = this;
  m_Run->components.emplace_back(m_Run->transform);
  if (Engine* e = Engine::currentOrNull()) e->ReserveForObjects(ObjectRegistry::liveCount());
}

GameObject::~GameObject() {
  // Components go in reverse order of attachment, the Transform last; the engine has already
  // run their moments and detached the children (they are deleted on their own).
  while (m_Run->components.size() > 1) m_Run->components.pop_back();
  // Only the Transform is left here, so transform() was still valid in the destructors of the
  // other components.
  m_Run->components.clear();
}

GameObject* GameObject::Create(std::string name) {
  Engine& e = Engine::current();
  auto* go = new GameObject(std::move(name));
  e.creationScene()->Adopt(std::unique_ptr<GameObject>(go));
  return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  if (!parent) return Create(std::move(name));
  auto* go = new GameObject(std::move(name));
  // For a template parent this scene is the template store, which is what makes the child a
  // template too.
  parent->gameObject()->m_Run->scene->Adopt(std::unique_ptr<GameObject>(go));
  parent->AttachChild(go->m_Run->transform);
  go->m_Run->transform->MarkChanged();
  return go;
}

GameObject* GameObject::CreateTemplate(std::string name) {
  Engine& e = Engine::current();
  auto* go = new GameObject(std::move(name));
  e.templateStore()->Adopt(std::unique_ptr<GameObject>(go));
  return go;
}

Scene* GameObject::scene() const { return m_Run->scene; }
bool GameObject::isTemplate() const { return m_Run->scene && m_Run->scene->kind() == Scene::Kind::Templates; }

bool GameObject::activeInHierarchy() const {
  // One inactive ancestor is enough: with root on, child off and grandchild on, the grandchild
  // fails at the second step.
  for (const Transform* t = m_Run->transform; t; t = t->parent())
    if (!t->gameObject()->m_ActiveSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  m_ActiveSelf = active;
  // The flag changes before the refresh, so activeInHierarchy already gives the new answer for
  // this object and its children while the refresh runs.
  if (Engine* e = Engine::currentOrNull()) e->RefreshHierarchy(this);
}

void GameObject::Attach(Component* c) {
  if (dynamic_cast<Transform*>(c)) {
    Debug::LogError("An object has exactly one Transform; AddComponent<Transform> refused.", this);
    delete c;
    return;
  }
  // Owner and list entry are set before NotifyAdded, so the behaviour can reach its object and
  // siblings as soon as the engine hears of it. Components that are not behaviours are just
  // stored.
  c->m_GameObject = this;
  m_Run->components.emplace_back(c);
  if (auto* b = dynamic_cast<Behaviour*>(c))
    if (Engine* e = Engine::currentOrNull()) e->NotifyAdded(b);
}

// Needs a running engine and no Transform check, as Copy passes only components from slot 1 on.
// Copy has already begun the deferred awake when this reports a behaviour.
void GameObject::AttachCopy(Component* c) {
  c->m_GameObject = this;
  m_Run->components.emplace_back(c);
  if (auto* b = dynamic_cast<Behaviour*>(c)) Engine::current().NotifyAdded(b);
}

void GameObject::RemoveComponent(Component* c) {
  // Starts at 1 so that the Transform cannot be removed. Erasing destroys the component and keeps
  // the order of the rest; a pointer that is not in the list is ignored.
  for (size_t i = 1; i < m_Run->components.size(); ++i) {
    if (m_Run->components[i].get() == c) {
      m_Run->components.erase(m_Run->components.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// ---- finds ----

namespace {
// Returns the first object accepted by match, trying the loaded scenes in order and the kept scene
// last. Objects marked for destruction or inactive are filtered out before match is called. A
// match that stores results and returns false turns the search into a visit of every live object.
template <class F>
GameObject* FirstLive(F&& match) {
  Engine& e = Engine::current();
  auto scan = [&](Scene* s) -> GameObject* {
    if (!s) return nullptr;
    for (size_t i = 0; i < s->objectCount(); ++i) {
      GameObject* go = s->objectAt(i);
      if (!go->isMarkedForDestroy() && go->activeInHierarchy() && match(go)) return go;
    }
    return nullptr;
  };
  for (const auto& s : e.loadedScenes())
    if (GameObject* go = scan(s.get())) return go;
  return scan(e.keptScene());
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  size_t slash = name.find('/');
  if (slash == std::string_view::npos)
    return FirstLive([&](GameObject* go) { return go->name() == name; });
  // "root/child/...": a root object by name, then the path below it.
  std::string_view rootName = name.substr(0, slash);
  // "Hud/Panel/Title" splits into the root name "Hud" and the path "Panel/Title".
  std::string_view rest = name.substr(slash + 1);
  GameObject* found = nullptr;
  FirstLive([&](GameObject* go) {
    // A root with the right name but no active object at the path does not end the search, so a
    // second root of the same name still gets its turn. The result travels through found because
    // FirstLive itself would return the root.
    if (go->transform()->parent() || go->name() != rootName) return false;
    Transform* t = go->transform()->Find(rest);
    if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
    return found != nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return FirstLive([&](GameObject* go) { return go->tag() == tag; });
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  // Appends without clearing out, so a caller that reuses the vector must empty it first.
  FirstLive([&](GameObject* go) {
    if (go->tag() == tag) out.push_back(go);
    return false;
  });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

// ---- instantiation ----

class Instantiator {
 public:
  // Leaves the deferred awake open: the caller places the root and must then call Finish. The
  // returned root has no parent yet.
  static GameObject* Copy(const GameObject* source, Scene* target) {
    Engine& e = Engine::current();
    std::vector<const GameObject*> order;
    Collect(source, order);

    detail::RemapTable map;
    map.reserve(order.size() * 4);
    for (const GameObject* go : order) {
      // Every id is reserved before anything is copied, so a handle copied early can already point
      // to an object or component that is constructed later.
      map[go->id()] = ObjectRegistry::Reserve();
      for (const auto& c : go->m_Run->components) map[c->id()] = ObjectRegistry::Reserve();
    }

    e.BeginDeferredAwake();
    std::unordered_map<const GameObject*, GameObject*> copies;
    // Restoring the previous table, rather than null, keeps an outer copy working if a copy
    // constructor instantiates something itself.
    const detail::RemapTable* saved = detail::t_Remap;
    detail::t_Remap = &map;
    for (const GameObject* src : order) {
      auto* copy = new GameObject(*src);
      // A copied object starts with an empty m_Run, so its Transform is cloned and linked here.
      // Slot 0 makes the static_cast valid.
      auto* t = static_cast<Transform*>(src->m_Run->components[0]->Clone());
      t->m_GameObject = copy;
      copy->m_Run->transform = t;
      copy->m_Run->components.emplace_back(t);
      copies[src] = copy;
      target->Adopt(std::unique_ptr<GameObject>(copy));
      // Collect lists parents before children, so the parent's copy is already in the map. The
      // source root is skipped because its own parent lies outside the copied hierarchy.
      if (src != source) copies[src->transform()->parent()->gameObject()]->m_Run->transform->AttachChild(t);
    }
    // Components after the whole hierarchy exists, so that copy constructors may look at it.
    for (const GameObject* src : order) {
      GameObject* copy = copies[src];
      for (size_t i = 1; i < src->m_Run->components.size(); ++i)
        copy->AttachCopy(src->m_Run->components[i]->Clone());
    }
    // Remapping ends before the root is placed and behaviours wake, so handles copied from then on
    // keep their targets.
    detail::t_Remap = saved;
    e.ReserveForObjects(ObjectRegistry::liveCount());
    return copies[source];
  }

 private:
  static void Collect(const GameObject* go, std::vector<const GameObject*>& out) {
    out.push_back(go);
    for (int i = 0; i < go->transform()->childCount(); ++i)
      Collect(go->transform()->GetChild(i)->gameObject(), out);
  }
};

namespace {
GameObject* Finish(GameObject* copy) {
  Engine::current().EndDeferredAwake();
  return copy;
}
Scene* TargetFor(Transform* parent) {
  return parent ? parent->gameObject()->scene() : Engine::current().creationScene();
}
}  // namespace

GameObject* Instantiate(const GameObject* source) {
  if (!source) {
    Debug::LogError("Instantiate of a null object.");
    return nullptr;
  }
  GameObject* copy = Instantiator::Copy(source, TargetFor(nullptr));
  // The copy has no parent while the source may have one, so the source's position and rotation
  // are written explicitly.
  copy->transform()->SetPositionAndRotation(source->transform()->position(),
                                            source->transform()->rotation());
  return Finish(copy);
}

GameObject* Instantiate(const GameObject* source, Transform* parent, bool worldPositionStays) {
  if (!source) {
    Debug::LogError("Instantiate of a null object.");
    return nullptr;
  }
  GameObject* copy = Instantiator::Copy(source, TargetFor(parent));
  // Without a parent, worldPositionStays has no effect and the copy keeps the values of its cloned
  // Transform.
  if (parent) {
    Vector3 p = source->transform()->position();
    Quaternion r = source->transform()->rotation();
    copy->transform()->SetParent(parent, false);
    if (worldPositionStays) copy->transform()->SetPositionAndRotation(p, r);
  }
  return Finish(copy);
}

GameObject* Instantiate(const GameObject* source, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  if (!source) {
    Debug::LogError("Instantiate of a null object.");
    return nullptr;
  }
  GameObject* copy = Instantiator::Copy(source, TargetFor(parent));
  if (parent) copy->transform()->SetParent(parent, false);
  // Set after parenting, so the requested pose is applied under the final parent.
  copy->transform()->SetPositionAndRotation(position, rotation);
  return Finish(copy);
}

}  // namespace engine
