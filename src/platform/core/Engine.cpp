#include "platform/core/Engine.h"

// Sections: current engine, construction and teardown, the frame, behaviour liveness,
// destruction, scene activation.

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FrameHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoadRequest.h"
#include "platform/tasks/detail/TaskScheduler.h"

namespace engine {

// ---- current engine ----

namespace {
Engine* g_Current = nullptr;
}

Engine& Engine::current() {
  assert(g_Current && "no engine: construct an engine::Engine first");
  return *g_Current;
}
Engine* Engine::currentOrNull() { return g_Current; }

// ---- construction and teardown ----

Engine::Engine(EngineConfig config)
    : m_Config(config),
      m_Tasks(std::make_unique<TaskScheduler>()),
      m_Kept(std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Kept)),
      m_Templates(std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates)) {
  assert(!g_Current && "only one engine at a time");
  g_Current = this;
  m_Time.fixedDeltaTime = config.fixedDeltaTime;
  m_Time.maximumDeltaTime = config.maximumDeltaTime;
  m_ActiveScene = AddScene("Untitled", -1);
}

size_t Engine::NextSystemSlot() {
  // Slot numbers belong to the process, not to one engine: a later engine that first asks for the
  // kind with slot 3 gets a table of four entries, the first three null.
  static std::atomic<size_t> next{0};
  return next.fetch_add(1);
}

Engine::~Engine() {
  // Moments first (OnDisable, OnDestroy) while every object still exists, then the objects,
  // then the services they were registered with.
  for (auto& s : m_Scenes) {
    std::vector<GameObject*> roots;
    s->GetRootGameObjects(roots);
    for (GameObject* r : roots) Teardown(r);
  }
  {
    std::vector<GameObject*> roots;
    m_Kept->GetRootGameObjects(roots);
    for (GameObject* r : roots) Teardown(r);
  }
  m_Scenes.clear();
  m_Kept.reset();
  Addressables::Clear();
  m_Templates.reset();
  m_SceneRequests.clear();
  // One at a time, in the order they were made, each out of its slot before it goes: a
  // system asked for while another is torn down is made afresh (and torn down in turn),
  // never found half destroyed.
  for (size_t i = 0; i < m_Systems.size(); ++i) {
    std::unique_ptr<EngineSystem> gone = std::move(m_Systems[i]);
    for (EngineSystem*& slot : m_SystemBySlot)
      if (slot == gone.get()) slot = nullptr;
    gone.reset();
  }
  m_Systems.clear();
  m_SystemBySlot.clear();
  m_Tasks.reset();
  g_Current = nullptr;
}

Scene* Engine::AddScene(std::string name, int buildIndex) {
  m_Scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex, Scene::Kind::Regular));
  return m_Scenes.back().get();
}

Scene* Engine::creationScene() {
  if (m_BuildingScene) return m_BuildingScene;
  // UnloadSceneNow leaves no active scene when the last one goes; the next object created then
  // gets a new empty scene.
  if (!m_ActiveScene) m_ActiveScene = AddScene("Untitled", -1);
  return m_ActiveScene;
}

// ---- the frame ----

void Engine::AddFrameHook(FrameHook* hook) {
  if (hook && std::find(m_FrameHooks.begin(), m_FrameHooks.end(), hook) == m_FrameHooks.end())
    m_FrameHooks.push_back(hook);
}

void Engine::RemoveFrameHook(FrameHook* hook) {
  m_FrameHooks.erase(std::remove(m_FrameHooks.begin(), m_FrameHooks.end(), hook), m_FrameHooks.end());
}

void Engine::Frame(float unscaledDeltaTime) {
  m_InFrame = true;
  // A hook may remove itself (or another) while it is asked: walk by index.
  for (size_t i = 0; i < m_FrameHooks.size(); ++i) {
    unscaledDeltaTime = m_FrameHooks[i]->FrameStart(unscaledDeltaTime);
    // A negative time holds the frame: later hooks are not asked, the clock stands still, and
    // marked objects wait for the next frame that runs.
    if (unscaledDeltaTime < 0) {
      ++m_HeldFrames;
      for (size_t k = 0; k < m_Systems.size(); ++k) m_Systems[k]->Render();
      m_InFrame = false;
      return;
    }
  }
  TimeState& t = m_Time;
  float dt = unscaledDeltaTime < 0 ? 0 : unscaledDeltaTime;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.realtime += dt;
  // The cap comes before the scale: at timeScale 2 and the default cap of 1/3, a 0.5 s frame gives
  // a deltaTime of about 0.667, while unscaledDeltaTime stays 0.5.
  t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;

  // 1. input
  Input::BeginFrame();

  // 2. fixed steps
  t.accumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  // A deltaTime of 0.05 runs two steps of 0.02 and carries 0.01 over. The 1e-7 accepts a sum that
  // rounding left just short of a step, so the accumulator can end slightly below zero. The step
  // must be above zero for the loop to end.
  while (t.accumulator + 1e-7 >= step) {
    t.accumulator -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    Phase<&Behaviour::FixedUpdate>(Behaviour::kSkipFixedUpdate);
    for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->FixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
  }

  // 3. start
  StartPending();
  // 4. update
  Phase<&Behaviour::Update>(Behaviour::kSkipUpdate);
  // 5. tasks
  Addressables::ProcessCompletions();
  m_Tasks->ResumeDue();
  // 6. animation
  for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->Animate(t.deltaTime);
  // 7. late update
  Phase<&Behaviour::LateUpdate>(Behaviour::kSkipLateUpdate);
  // 8. render
  Phase<&Behaviour::OnGUI>(Behaviour::kSkipGUI);
  for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->Render();
  // 9. end of frame
  m_Tasks->ResumeEndOfFrame();
  // Systems get the real frame time here, neither capped nor scaled, unlike in Animate.
  for (size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i]->EndFrame(dt);
  // 10. sweep and scene activation
  Sweep();
  RunSceneActivation();
  // Takes whatever was marked during scene activation, so it does not linger into the next frame.
  Sweep();
  CompactLive();
  m_InFrame = false;
}

// Every walk of the live list stops at the length it had when the walk began: a behaviour
// that becomes live during the walk sits beyond it (Live appends; a slot emptied by Unlive is
// never reused before CompactLive at the end of the frame), so it is not called twice, nor
// for the first time, by the walk that was under way.
template <void (Behaviour::*Moment)()>
void Engine::Phase(uint8_t skipBit) {
  const size_t n = m_LiveList.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = m_LiveList[i];
    // The base version of a moment sets its skip bit, so a behaviour without an override is called
    // once and then passed over. An override must therefore not call the base version, or its own
    // calls stop too.
    if (!b || !b->m_Life->started || (b->m_Life->skip & skipBit)) continue;
    (b->*Moment)();
  }
}

void Engine::StartPending() {
  const size_t n = m_StartQueue.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = m_StartQueue[i];
    if (!b) continue;
    b->m_Life->inStartQueue = false;
    m_StartQueue[i] = nullptr;
    // One switched off before its turn drops out of the queue unstarted; Live queues it again when
    // it next becomes live.
    if (b->m_Life->live && !b->m_Life->started) {
      b->m_Life->started = true;
      b->Start();
    }
  }
  // Behaviours queued during the loop lie beyond n and stay for the next frame. EndBehaviour nulls
  // entries instead of erasing them, so the first n are still the ones walked.
  m_StartQueue.erase(m_StartQueue.begin(), m_StartQueue.begin() + static_cast<std::ptrdiff_t>(n));
}

void Engine::SendApplicationPause(bool paused) { Input::Route(InputEvent::ApplicationPause(paused)); }
void Engine::SendApplicationFocus(bool focused) { Input::Route(InputEvent::ApplicationFocus(focused)); }
void Engine::BroadcastApplicationPause(bool paused) {
  // Being live is enough here, unlike in Phase, so a behaviour can hear this before its Start.
  const size_t n = m_LiveList.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = m_LiveList[i]) b->OnApplicationPause(paused);
}
void Engine::BroadcastApplicationFocus(bool focused) {
  const size_t n = m_LiveList.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = m_LiveList[i]) b->OnApplicationFocus(focused);
}
void Engine::SendApplicationQuit() {
  const size_t n = m_LiveList.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = m_LiveList[i]) b->OnApplicationQuit();
}

// ---- behaviour liveness ----

void Engine::NotifyAdded(Behaviour* b) {
  if (m_DeferDepth > 0) {
    b->m_Life->pendingAwake = true;
    // Kept by id because the behaviour may be destroyed before the scope ends; it then no longer
    // resolves.
    m_Deferred.push_back(b->id());
    return;
  }
  RefreshLiveness(b);
}

void Engine::EndDeferredAwake() {
  // Only the outermost scope wakes anything: with two open, the first end takes the depth from 2
  // to 1 and returns.
  if (--m_DeferDepth > 0) return;
  // Awakes may start more deferred scopes (an Awake that instantiates): take the list.
  std::vector<ObjectId> pending;
  pending.swap(m_Deferred);
  for (ObjectId id : pending) {
    auto* b = static_cast<Behaviour*>(ObjectRegistry::Resolve(id));
    if (!b) continue;
    // Must be cleared first, since RefreshLiveness returns at once while it is set.
    b->m_Life->pendingAwake = false;
    RefreshLiveness(b);
  }
}

void Engine::RefreshLiveness(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (!go || b->m_Life->pendingAwake) return;
  if (go->isTemplate() || b->m_Life->dying) {
    if (b->m_Life->live) Unlive(b);
    return;
  }
  bool active = go->activeInHierarchy();
  if (active && !b->m_Life->awoken) {
    // Set before the call, so an Awake that toggles enabled and comes back through here does not
    // run twice. The enabled switch is not asked: a disabled behaviour on an active object still
    // wakes.
    b->m_Life->awoken = true;
    ObjectId self = b->id();
    b->Awake();
    // Awake may have destroyed the behaviour, and b must not be touched then; it may also have
    // deactivated the object, so active is read again.
    if (!ObjectRegistry::Resolve(self)) return;
    active = go->activeInHierarchy();
  }
  bool want = active && b->m_Enabled && !b->m_Life->dying;
  // A nested call from Awake may have switched the behaviour already; comparing with live keeps
  // OnEnable and OnDisable from running twice.
  if (want && !b->m_Life->live)
    Live(b);
  else if (!want && b->m_Life->live)
    Unlive(b);
}

void Engine::Live(Behaviour* b) {
  b->m_Life->live = true;
  b->m_Life->listIndex = static_cast<int32_t>(m_LiveList.size());
  m_LiveList.push_back(b);
  if (!b->m_Life->started && !b->m_Life->inStartQueue) {
    b->m_Life->inStartQueue = true;
    m_StartQueue.push_back(b);
  }
  // Comes last because the callback may switch the behaviour off again or destroy it: the
  // bookkeeping is settled by now and b is not used afterwards.
  b->OnEnable();
}

void Engine::Unlive(Behaviour* b) {
  b->m_Life->live = false;
  if (b->m_Life->listIndex >= 0) {
    m_LiveList[static_cast<size_t>(b->m_Life->listIndex)] = nullptr;
    ++m_LiveHoles;
  }
  b->m_Life->listIndex = -1;
  b->OnDisable();
}

void Engine::RefreshHierarchy(GameObject* root) {
  bool active = root->activeInHierarchy();
  for (size_t i = 0; i < root->componentCount(); ++i) {
    Component* c = root->componentAt(i);
    if (!c->isBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(c);
    // Deactivating the object ends its tasks before OnDisable runs; switching off just the
    // behaviour with setEnabled leaves them running.
    if (!active) m_Tasks->StopAll(b);
    RefreshLiveness(b);
  }
  Transform* t = root->transform();
  for (int i = 0; i < t->childCount(); ++i) RefreshHierarchy(t->GetChild(i)->gameObject());
}

void Engine::CompactLive() {
  // Closes the gaps in place and keeps the order: with a, null, c, the last moves from slot 2 to
  // slot 1 and its listIndex follows. No walk of the list may be under way, as indices shift.
  if (m_LiveHoles == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < m_LiveList.size(); ++r) {
    Behaviour* b = m_LiveList[r];
    if (!b) continue;
    b->m_Life->listIndex = static_cast<int32_t>(w);
    m_LiveList[w++] = b;
  }
  m_LiveList.resize(w);
  m_LiveHoles = 0;
}

// ---- destruction ----

void Engine::ReserveForObjects(size_t objects) {
  // Called where objects are created: the destroy lists then never grow in a frame that
  // only destroys.
  if (m_DestroyObjects.capacity() >= objects) return;
  // Doubling spares a new allocation for each object added: asking for 100 without room reserves
  // 200. The three id lists trade buffers in Sweep, so they get equal room.
  size_t n = objects * 2;
  m_DestroyObjects.reserve(n);
  m_DestroyComponents.reserve(n);
  m_SweepScratch.reserve(n);
  m_Subtree.reserve(n);
}

void Engine::MarkForDestroy(GameObject* obj) {
  if (obj->m_Run->markedForDestroy) return;
  obj->m_Run->markedForDestroy = true;
  m_DestroyObjects.push_back(obj->id());
}

// Nothing here stops a component from being listed twice; Sweep resolves each id just before use
// and passes over one that is gone.
void Engine::MarkForDestroy(Component* c) { m_DestroyComponents.push_back(c->id()); }

namespace {
void ForgetStart(std::vector<Behaviour*>& queue, Behaviour* b) {
  for (auto& q : queue)
    if (q == b) q = nullptr;
}
}  // namespace

// The end of a behaviour's life, once: OnDisable if it was live, its tasks stopped, out of
// the start queue, OnDestroy if it ever woke. It never becomes live again.
void Engine::EndBehaviour(Behaviour* b) {
  // The same behaviour can come here twice, as UnloadSceneNow tears a hierarchy down and
  // DestroyNow does so again. The flag is raised before the callbacks, so they cannot re-enter
  // either.
  if (b->m_Life->dying) return;
  b->m_Life->dying = true;
  if (b->m_Life->live) Unlive(b);
  // Follows OnDisable, which may still have started a task on an active object; ~Behaviour catches
  // those started in OnDestroy.
  m_Tasks->StopAll(b);
  if (b->m_Life->inStartQueue) {
    ForgetStart(m_StartQueue, b);
    b->m_Life->inStartQueue = false;
  }
  if (b->m_Life->awoken) b->OnDestroy();
}

void Engine::Teardown(GameObject* obj) {
  for (size_t i = 0; i < obj->componentCount(); ++i) {
    Component* c = obj->componentAt(i);
    if (!c->isBehaviour()) continue;
    EndBehaviour(static_cast<Behaviour*>(c));
  }
  Transform* t = obj->transform();
  // Parents get their closing moments before their children, whereas PostOrder has the children
  // deleted first.
  for (int i = 0; i < t->childCount(); ++i) Teardown(t->GetChild(i)->gameObject());
}

namespace {
void PostOrder(GameObject* go, std::vector<GameObject*>& out) {
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) PostOrder(t->GetChild(i)->gameObject(), out);
  out.push_back(go);
}
}  // namespace

void Engine::DestroyNow(GameObject* obj) {
  ObjectId id = obj->id();
  Teardown(obj);
  if (!ObjectRegistry::Resolve(id)) return;  // a moment destroyed it already
  size_t base = m_Subtree.size();  // DestroyNow can nest through OnDestroy
  PostOrder(obj, m_Subtree);
  // A parent outside the subtree lives on, so its link to obj is cut before the deletions begin.
  obj->transform()->DetachFromParent();
  for (size_t i = base; i < m_Subtree.size(); ++i) {
    GameObject* go = m_Subtree[i];
    Scene* s = go->m_Run->scene;
    if (s) {
      // The scene owns its objects, so ownership is taken out of it before the object is deleted.
      std::unique_ptr<GameObject> owned = s->Release(go);
      owned.reset();
    } else {
      delete go;
    }
  }
  m_Subtree.resize(base);
}

void Engine::DestroyNow(Component* c) {
  GameObject* go = c->gameObject();
  if (c->isBehaviour()) EndBehaviour(static_cast<Behaviour*>(c));
  // Removed only after OnDestroy, so the callback can still reach its game object.
  if (go) go->RemoveComponent(c);
}

void Engine::Sweep() {
  // Callbacks may mark more objects, so rounds repeat until both lists are empty. Swapping into
  // the scratch list lets new marks go to a list that is not being walked.
  while (!m_DestroyObjects.empty() || !m_DestroyComponents.empty()) {
    m_SweepScratch.clear();
    m_SweepScratch.swap(m_DestroyComponents);
    for (ObjectId id : m_SweepScratch)
      if (auto* c = static_cast<Component*>(ObjectRegistry::Resolve(id))) DestroyNow(c);
    m_SweepScratch.clear();
    m_SweepScratch.swap(m_DestroyObjects);
    for (ObjectId id : m_SweepScratch)
      if (auto* go = static_cast<GameObject*>(ObjectRegistry::Resolve(id))) DestroyNow(go);
    m_SweepScratch.clear();
  }
}

// ---- scene activation ----

void Engine::UnloadSceneNow(Scene* scene) {
  std::vector<GameObject*> roots;
  scene->GetRootGameObjects(roots);
  for (GameObject* r : roots) Teardown(r);
  // The first pass ran every moment while the scene was whole; those callbacks may have added or
  // removed roots, so the list is read again for deletion.
  roots.clear();
  scene->GetRootGameObjects(roots);
  for (GameObject* r : roots)
    if (ObjectRegistry::Resolve(r->id())) DestroyNow(r);
  scene->m_Loaded = false;
  auto it = std::find_if(m_Scenes.begin(), m_Scenes.end(), [&](auto& p) { return p.get() == scene; });
  std::unique_ptr<Scene> owned;
  if (it != m_Scenes.end()) {
    // Held until the method returns, so the Scene is deleted after it has left m_Scenes and
    // m_ActiveScene has moved on.
    owned = std::move(*it);
    m_Scenes.erase(it);
  }
  if (m_ActiveScene == scene) m_ActiveScene = m_Scenes.empty() ? nullptr : m_Scenes.front().get();
}

}  // namespace engine
