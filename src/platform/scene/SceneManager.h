#pragma once
// Scene loading by name or build index from one explicit build list. A load replaces the
// loaded scenes (Single) or joins them (Additive). LoadScene happens within the frame, at
// the scene activation point at the end of the frame (at once when no frame is running);
// LoadSceneAsync takes at least one more frame and reports progress that stops at 0.9 until
// allowSceneActivation lets it activate. Objects kept with DontDestroyOnLoad survive single
// loads. An unknown name or index is an error line and nothing changes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tasks/AsyncOperation.h"

namespace engine {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

struct SceneEntry {
  std::string name;
  // Creates the scene's objects. Objects created while it runs belong to the new scene;
  // their Awake and OnEnable run once it returns.
  std::function<void()> builder;
};

class SceneManager {
 public:
  static void SetBuildList(std::vector<SceneEntry> entries);
  static int sceneCountInBuildSettings();
  static const std::string& NameOfBuildIndex(int index);  // empty when out of range

  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Null for an unknown scene (after the error line).
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys the scene's objects at the end of this frame. Null when no such scene is loaded.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);  // loaded scenes only
  static int sceneCount();                              // loaded regular scenes
  static Scene* GetSceneAt(int index);

  // Called after a scene has been built and its objects awoken.
  static void AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);
};

// Moves a root object (or the root of the given object) into the scene kept across loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
