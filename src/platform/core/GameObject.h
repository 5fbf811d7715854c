#pragma once
// A named thing in a scene (or a template outside every scene) with a Transform and
// components. The scene that holds an object owns it; children belong to their root's
// scene. Finds only see active objects of loaded scenes, never templates.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
 public:
  // Creates an active object in the scene being built, or else the active scene.
  static GameObject* Create(std::string name = "GameObject");
  // Creates an object under `parent` (in its scene, or among the templates).
  static GameObject* Create(std::string name, Transform* parent);
  // Creates a template root: it lives outside every scene and never ticks; Instantiate
  // copies it. Children made under it with Create(name, parent) are templates too.
  static GameObject* CreateTemplate(std::string name);

  ~GameObject() override;

  const std::string& name() const override { return m_Name; }
  void setName(std::string name) { m_Name = std::move(name); }
  const std::string& tag() const { return m_Tag; }
  void setTag(std::string tag) { m_Tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
  int layer() const { return m_Layer; }
  void setLayer(int layer) { m_Layer = layer; }

  bool activeSelf() const { return m_ActiveSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform* transform() const { return m_Run->transform; }
  Scene* scene() const;
  bool isTemplate() const;
  bool isMarkedForDestroy() const { return m_Run->markedForDestroy; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    T* c = new T(std::forward<Args>(args)...);
    Attach(c);
    return c;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : m_Run->components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_Run->components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  size_t componentCount() const { return m_Run->components.size(); }
  Component* componentAt(size_t i) const { return m_Run->components[i].get(); }

  // Active objects only, in every loaded scene (kept objects included).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Instantiator;
  GameObject(std::string name);
  // Name, tag, layer and active flag; a copy has no scene, no Transform and no components
  // until Instantiate gives it its own.
  GameObject(const GameObject& other) = default;

  void Attach(Component* c);
  void AttachCopy(Component* c);  // used by Instantiate: no moments yet
  void RemoveComponent(Component* c);

  std::string m_Name;
  std::string m_Tag = "Untagged";
  int m_Layer = 0;
  bool m_ActiveSelf = true;
  struct RunState {  // widest first: the object stays as small as it was with plain fields
    Scene* scene = nullptr;        // owner; the template store for templates
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;  // [0] is the Transform
    int32_t sceneIndex = -1;       // slot in the owner's list
    bool markedForDestroy = false;
  };
  Fresh<RunState> m_Run;
};

// Copies a hierarchy (a template or a live object) and redirects every handle that pointed
// inside it to the copy. The copy is active as the source was; its behaviours are awoken
// once the whole copy is in place.
GameObject* Instantiate(const GameObject* source);
GameObject* Instantiate(const GameObject* source, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* source, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

}  // namespace engine

#include "platform/core/GameObject.inl"
