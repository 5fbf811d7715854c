#pragma once
// Scene loading by name or build index from one explicit build list. A load replaces the
// loaded scenes (Single) or joins them (Additive). LoadScene happens within the frame, at
// the scene activation point at the end of the frame (at once when no frame is running);
// LoadSceneAsync takes at least one more frame and reports progress that stops at 0.9 until
// allowSceneActivation lets it activate. Objects kept with DontDestroyOnLoad survive single
// loads. An unknown name or index is an error line and nothing changes. The build list and
// the scene-loaded listeners belong to the current engine: a new engine has neither.
//
// A scene may list preparation steps (making the content it needs: meshes, pictures,
// sounds, templates in the catalog). A synchronous load runs them all before the builder;
// an asynchronous one runs one step at each activation point, from the frame it was asked
// for, and reports the share done: progress = 0.9 x steps done / steps. The window keeps
// drawing between steps. Steps run on every load of the scene, so each must cost little
// once its content exists.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tasks/AsyncOperation.h"

namespace engine {

class Scene;
class GameObject;

enum class LoadSceneMode { Single, Additive };

struct SceneEntry {
  SceneEntry() = default;
  SceneEntry(std::string name_, std::function<void()> builder_, std::string caption_ = {},
             std::vector<std::function<void()>> preparation_ = {})
      : name(std::move(name_)),
        builder(std::move(builder_)),
        caption(std::move(caption_)),
        preparation(std::move(preparation_)) {}

  std::string name;
  // Creates the scene's objects. Objects created while it runs belong to the new scene;
  // their Awake and OnEnable run once it returns.
  std::function<void()> builder;
  // What players see in menus; the name when empty.
  std::string caption;
  // Run in order before the builder (see the top).
  std::vector<std::function<void()>> preparation;
};

class SceneManager {
 public:
  static void SetBuildList(std::vector<SceneEntry> entries);
  static int sceneCountInBuildSettings();
  static const std::string& NameOfBuildIndex(int index);  // empty when out of range
  // The entry's caption, else its name; empty when out of range.
  static const std::string& CaptionOfBuildIndex(int index);
  // -1 when no scene of that name is in the build list.
  static int BuildIndexOf(std::string_view name);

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
  static Scene* GetSceneByName(std::string_view name);  // loaded scenes only
  static int sceneCount();                              // loaded regular scenes
  static Scene* GetSceneAt(int index);
};

// Moves a root object (or the root of the given object) into the scene kept across loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
