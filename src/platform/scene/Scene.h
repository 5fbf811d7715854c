#pragma once
// A loaded scene: owns its game objects (a flat list; the hierarchy is in the transforms).
// There is also the scene of objects kept across loads ("DontDestroyOnLoad") and the
// template store, which never ticks and is never found.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  enum class Kind { Regular, Kept, Templates };
  Scene(std::string name, int buildIndex, Kind kind);
  ~Scene();

  const std::string& name() const { return m_Name; }
  int buildIndex() const { return m_BuildIndex; }
  Kind kind() const { return m_Kind; }
  bool isLoaded() const { return m_Loaded; }
  size_t objectCount() const { return m_Objects.size(); }
  GameObject* objectAt(size_t i) const { return m_Objects[i].get(); }
  void GetRootGameObjects(std::vector<GameObject*>& out) const;

  // Engine side: ownership moves between scenes (loading, reparenting, kept objects).
  void Adopt(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> Release(GameObject* obj);

 private:
  friend class Engine;

  std::string m_Name;
  int m_BuildIndex;
  Kind m_Kind;
  bool m_Loaded = true;
  std::vector<std::unique_ptr<GameObject>> m_Objects;
};

}  // namespace engine
