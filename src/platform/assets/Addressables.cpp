#include "platform/assets/Addressables.h"

// Sections: catalog, requests, completion, test controls.

#include <algorithm>
#include <unordered_map>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

// At most one of `tmpl` and `asset` is set, as each kind of registration clears the other. Data
// assets are owned here, templates are only referred to.
struct Entry {
  Handle<GameObject> tmpl;        // for templates
  std::unique_ptr<Asset> asset;   // for data assets (owned)
  std::vector<std::string> labels;
  size_t order = 0;               // registration order, for label loads
  Object* object() const { return asset ? static_cast<Object*>(asset.get()) : tmpl.get(); }
};

struct Request {
  enum class Kind { Instantiate, Load, Label };
  Kind kind = Kind::Load;
  std::string key;  // key or label
  std::string displayName;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Handle<Transform> parent;
  // Tells a request made without a parent from one whose parent has gone since; `parent` reads as
  // null in both cases.
  bool hasParent = false;
  int framesLeft = 1;
  int32_t requestFrame = 0;  // the frame it was made in: it never completes in that frame
  std::function<void(Object*)> perAsset;
  std::shared_ptr<AssetOperation> op;
};

// The catalog, its requests and the test controls of one engine (an engine system: a new
// engine starts with an empty catalog).
struct Catalog final : EngineSystem {
  std::unordered_map<std::string, Entry> entries;
  size_t nextOrder = 0;
  std::unordered_map<std::string, int> delays;
  std::unordered_map<std::string, bool> failing;
  int defaultDelay = 1;
  std::vector<Request> pending;
  std::vector<Request> due;  // scratch, keeps its capacity
};

Request MakeRequest(Request::Kind kind, const std::string& key, const std::string& name) {
  Request r;
  r.kind = kind;
  r.key = key;
  r.displayName = name;
  return r;
}

Catalog& C() { return Engine::current().System<Catalog>(); }

// A delay set for the key wins over the default, and values below 1 count as 1.
int DelayFor(const std::string& key) {
  auto it = C().delays.find(key);
  int d = it == C().delays.end() ? C().defaultDelay : it->second;
  return std::max(1, d);  // never in the frame of the request
}

bool Failing(const std::string& key) {
  auto it = C().failing.find(key);
  return it != C().failing.end() && it->second;
}

// Kept outside the catalog, so Clear does not reset it.
uint64_t g_Requests = 0;  // see Addressables::requestCount()

std::shared_ptr<AssetOperation> Push(Request r) {
  ++g_Requests;
  r.op = std::make_shared<AssetOperation>();
  // For a label request the key is the label, so delays can be set by label too.
  r.framesLeft = DelayFor(r.key);
  r.requestFrame = Time::frameCount();
  // Copied out first, because the move into the queue empties r.op.
  auto op = r.op;
  C().pending.push_back(std::move(r));
  return op;
}

}  // namespace

// ---- catalog ----

void Addressables::RegisterTemplate(const std::string& key, GameObject* tmpl,
                                    std::vector<std::string> labels) {
  if (!tmpl) {
    Debug::LogError("RegisterTemplate '" + key + "': null template.");
    return;
  }
  if (!tmpl->isTemplate())
    Debug::LogWarning("RegisterTemplate '" + key + "': the object is not a template; it will tick.", tmpl);
  // Reuses the entry when the key is already registered: the object and labels are replaced and
  // the entry moves to the end of the order.
  Entry& e = C().entries[key];
  e.tmpl = tmpl;
  e.asset.reset();
  e.labels = std::move(labels);
  e.order = C().nextOrder++;
}

Asset* Addressables::RegisterAsset(const std::string& key, std::unique_ptr<Asset> asset,
                                   std::vector<std::string> labels) {
  Entry& e = C().entries[key];
  e.tmpl = nullptr;
  // Destroys the asset previously held under this key. The pointer returned below is good until
  // the key is registered again or the catalog is cleared.
  e.asset = std::move(asset);
  e.labels = std::move(labels);
  e.order = C().nextOrder++;
  return e.asset.get();
}

bool Addressables::Contains(std::string_view key) {
  return C().entries.count(std::string(key)) != 0;
}

// Answers at once from the catalog, ignoring delays and keys set to fail.
Object* Addressables::Peek(std::string_view key) {
  auto it = C().entries.find(std::string(key));
  return it == C().entries.end() ? nullptr : it->second.object();
}

std::vector<Object*> Addressables::PeekLabel(std::string_view label) {
  std::vector<const Entry*> found;
  for (const auto& [key, e] : C().entries)
    if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) found.push_back(&e);
  std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<Object*> objects;
  for (const Entry* e : found)
    if (Object* o = e->object()) objects.push_back(o);
  return objects;
}

// ---- requests ----

AsyncOperationHandle<GameObject> Addressables::InstantiateAsync(const std::string& key,
                                                                const Vector3& position,
                                                                const Quaternion& rotation,
                                                                Transform* parent) {
  Request r = MakeRequest(Request::Kind::Instantiate, key, key);
  r.position = position;
  r.rotation = rotation;
  r.parent = parent;
  r.hasParent = parent != nullptr;
  return AsyncOperationHandle<GameObject>(Push(std::move(r)));
}

AsyncOperationHandle<GameObject> Addressables::InstantiateAsync(const std::string& key, Transform* parent) {
  // The parent's pose is read now, so a parent that moves before completion does not change where
  // the copy is placed.
  Vector3 p = parent ? parent->position() : Vector3(0);
  Quaternion q = parent ? parent->rotation() : math::Identity();
  return InstantiateAsync(key, p, q, parent);
}

AsyncOperationHandle<GameObject> Addressables::InstantiateAsync(const AssetReference& ref,
                                                                const Vector3& position,
                                                                const Quaternion& rotation,
                                                                Transform* parent) {
  // The key is used for the lookup, the display name only for warnings.
  Request r = MakeRequest(Request::Kind::Instantiate, ref.key, ref.displayName());
  r.position = position;
  r.rotation = rotation;
  r.parent = parent;
  r.hasParent = parent != nullptr;
  return AsyncOperationHandle<GameObject>(Push(std::move(r)));
}

std::shared_ptr<AssetOperation> Addressables::RequestLoad(const AssetReference& ref) {
  Request r = MakeRequest(Request::Kind::Load, ref.key, ref.displayName());
  return Push(std::move(r));
}

std::shared_ptr<AssetOperation> Addressables::RequestLabel(const std::string& label,
                                                           std::function<void(Object*)> perAsset) {
  Request r = MakeRequest(Request::Kind::Label, label, label);
  r.perAsset = std::move(perAsset);
  return Push(std::move(r));
}

// The result only says whether there was an object to destroy; the catalog entry is untouched.
bool Addressables::ReleaseInstance(GameObject* instance) {
  if (!instance) return false;
  Object::Destroy(instance);
  return true;
}

// ---- completion ----

void Addressables::ProcessCompletions() {
  Catalog& c = C();
  if (c.pending.empty()) return;
  // Take the due requests out first: completions may make new requests.
  c.due.clear();
  size_t w = 0;
  // A request counts down from the frame after its own, so one made in an update waits for
  // the next frame's task phase just as one made in a late update or a button press does.
  const int32_t frame = Time::frameCount();
  // Kept requests slide down over the due ones in their old order. With A, B, C pending and only B
  // due, A stays in slot 0, C moves to slot 1 and the list shrinks to 2.
  for (size_t i = 0; i < c.pending.size(); ++i) {
    // The frame test must come first, as it guards the decrement. With a delay of 3 and one pass
    // per frame, a request from frame 10 is due in frame 13.
    if (c.pending[i].requestFrame < frame && --c.pending[i].framesLeft <= 0)
      c.due.push_back(std::move(c.pending[i]));
    else if (w++ != i)
      c.pending[w - 1] = std::move(c.pending[i]);
  }
  c.pending.resize(w);

  for (Request& r : c.due) {
    auto it = c.entries.find(r.key);
    bool fail = Failing(r.key);
    if (r.kind == Request::Kind::Label) {
      if (fail) {
        Debug::LogWarning("Asset label '" + r.key + "' failed to load.");
        r.op->Complete(AsyncStatus::Failed);
        continue;
      }
      // The map iterates in no fixed order, so matches are collected and sorted by registration.
      // Assets set to fail are left out without failing the label, and a label that matches
      // nothing still succeeds.
      std::vector<const Entry*> found;
      for (auto& [key, e] : c.entries)
        if (!Failing(key) && std::find(e.labels.begin(), e.labels.end(), r.key) != e.labels.end())
          found.push_back(&e);
      std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
      // All callbacks run before Complete, so the assets have been handed over by the time the
      // operation is marked succeeded.
      for (const Entry* e : found)
        if (Object* o = e->object(); o && r.perAsset) r.perAsset(o);
      r.op->Complete(AsyncStatus::Succeeded);
      continue;
    }
    // An unknown key, a key set to fail and an entry with no object all end in the same failure.
    Object* src = (it == c.entries.end() || fail) ? nullptr : it->second.object();
    if (!src) {
      Debug::LogWarning("Asset '" + r.displayName + "' could not be loaded (key '" + r.key + "').");
      r.op->Complete(AsyncStatus::Failed);
      continue;
    }
    if (r.kind == Request::Kind::Load) {
      // Set before Complete, so the result is in place once the operation succeeds.
      r.op->result = src->id();
      r.op->Complete(AsyncStatus::Succeeded);
      continue;
    }
    auto* tmpl = dynamic_cast<GameObject*>(src);
    Transform* parent = r.parent.get();
    // A copy meant for a parent that has gone is refused rather than created without one.
    if (!tmpl || (r.hasParent && !parent)) {
      Debug::LogWarning(!tmpl ? "Asset '" + r.displayName + "' is not a template and cannot be instantiated."
                              : "Asset '" + r.displayName + "' was not instantiated: its parent is gone.");
      r.op->Complete(AsyncStatus::Failed);
      continue;
    }
    GameObject* copy = Instantiate(tmpl, r.position, r.rotation, parent);
    r.op->result = copy->id();
    r.op->Complete(AsyncStatus::Succeeded);
  }
  // Drops the callbacks and operation references now instead of holding them until a later pass.
  c.due.clear();
}

// ---- test controls ----

void Addressables::SetDelay(const std::string& key, int frames) { C().delays[key] = frames; }
void Addressables::SetFailing(const std::string& key, bool failing) { C().failing[key] = failing; }
void Addressables::ClearControls() {
  C().delays.clear();
  C().failing.clear();
  C().defaultDelay = 1;
}
size_t Addressables::pendingCount() { return C().pending.size(); }
uint64_t Addressables::requestCount() { return g_Requests; }

void Addressables::Clear() {
  Engine* engine = Engine::currentOrNull();
  Catalog* found = engine ? engine->FindSystem<Catalog>() : nullptr;
  if (!found) return;  // nothing was ever registered or asked for
  Catalog& c = *found;
  c.pending.clear();
  c.due.clear();
  c.entries.clear();
  c.nextOrder = 0;
  ClearControls();
}

}  // namespace engine
