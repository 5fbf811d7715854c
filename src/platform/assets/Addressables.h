#pragma once
// The asset loader. Content registers templates (prefabs) and data assets under a key, with
// labels; the game instantiates or loads them by key or reference. Every request completes
// asynchronously, in the task phase of a later frame (one frame later by default), in
// request order unless a key is delayed. A failed or unknown key completes with no result
// (and a warning line); nothing throws. The catalog, its requests and the test controls
// belong to the current engine: a new engine starts with none.
//
// Tests shape completion per key: SetDelay(key, frames) (a longer delay completes later, so
// requests can be reordered), SetFailing(key).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/AsyncOperationHandle.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;
class Transform;

class Addressables {
 public:
  // ---- catalog (content) ----
  // `tmpl` must be a template (GameObject::CreateTemplate). Re-registering a key replaces it.
  static void RegisterTemplate(const std::string& key, GameObject* tmpl,
                               std::vector<std::string> labels = {});
  // The catalog takes ownership of the asset.
  static Asset* RegisterAsset(const std::string& key, std::unique_ptr<Asset> asset,
                              std::vector<std::string> labels = {});
  template <class T>
  static T* Register(const std::string& key, std::unique_ptr<T> asset,
                     std::vector<std::string> labels = {}) {
    return static_cast<T*>(RegisterAsset(key, std::move(asset), std::move(labels)));
  }
  static bool Contains(std::string_view key);
  // Direct synchronous lookup, for content and tools; game code uses the requests below.
  static Object* Peek(std::string_view key);
  // Every template and data asset carrying `label`, in registration order (as a label load
  // delivers them), looked up at once.
  static std::vector<Object*> PeekLabel(std::string_view label);

  // ---- requests (game) ----
  static AsyncOperationHandle<GameObject> InstantiateAsync(const std::string& key,
                                                           const Vector3& position,
                                                           const Quaternion& rotation,
                                                           Transform* parent = nullptr);
  static AsyncOperationHandle<GameObject> InstantiateAsync(const std::string& key,
                                                           Transform* parent = nullptr);
  static AsyncOperationHandle<GameObject> InstantiateAsync(const AssetReference& ref,
                                                           const Vector3& position,
                                                           const Quaternion& rotation,
                                                           Transform* parent = nullptr);
  // Loads a template or a data asset.
  template <class T>
  static AsyncOperationHandle<T> LoadAssetAsync(const AssetReference& ref) {
    return AsyncOperationHandle<T>(RequestLoad(ref));
  }
  // Every asset carrying `label` whose type is T, in registration order: `perAsset` runs
  // for each at completion, then the operation completes.
  template <class T>
  static AsyncOperationHandle<Object> LoadAssetsAsync(const std::string& label,
                                                      std::function<void(T*)> perAsset) {
    return AsyncOperationHandle<Object>(RequestLabel(label, [perAsset](Object* o) {
      if (auto* t = dynamic_cast<T*>(o)) {
        if (perAsset) perAsset(t);
      }
    }));
  }
  // Destroys an instance made by InstantiateAsync, with its children (at the end of the
  // frame, like Destroy). False (and nothing happens) for null.
  static bool ReleaseInstance(GameObject* instance);

  // ---- test and tool controls ----
  static void SetDelay(const std::string& key, int frames);
  static void SetFailing(const std::string& key, bool failing = true);
  static void ClearControls();
  static size_t pendingCount();
  // Instantiate, load and label requests ever made since the program started (never
  // decreases, survives Clear). A request starts the making of an object, so tools that
  // count frames which create nothing treat a frame that made a request as a creating one.
  static uint64_t requestCount();
  // Forgets every entry (the engine does this when it is torn down).
  static void Clear();

  // Engine side: completes due requests (task phase).
  static void ProcessCompletions();

 private:
  static std::shared_ptr<AssetOperation> RequestLoad(const AssetReference& ref);
  static std::shared_ptr<AssetOperation> RequestLabel(const std::string& label,
                                                      std::function<void(Object*)> perAsset);
};

}  // namespace engine
