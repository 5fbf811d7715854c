#pragma once
// The engine: owns the scenes, the live behaviours, the task scheduler, the systems and the
// clock, and runs one frame at a time. One engine is current at a time (a test makes its
// own); the static facades (Time, GameObject::Find, SceneManager, ...) talk to it.
//
// One frame, in this order:
//   1. input            Input::BeginFrame turns the fed state into this frame's view
//   2. fixed steps      while the accumulator holds a fixed step (0.02 s of game time):
//                       FixedUpdate of every started behaviour, then each system's
//                       FixedStep (physics step, then its trigger/collision moments)
//   3. start            Start of behaviours that became live before this frame
//   4. update           Update
//   5. tasks            asset completions, then resumes of tasks waiting for the next frame,
//                       for seconds, or for a completed operation
//   6. animation        each system's Animate
//   7. late update      LateUpdate
//   8. render           OnGUI of every started behaviour, then each system's Render
//   9. end of frame     resumes of tasks waiting for the end of the frame; systems' EndFrame
//  10. sweep            destroy marked objects (OnDisable, OnDestroy), then activate scene
//                       loads that are due
// Behaviour lists are walked by index and re-read at every step, up to the length they had
// when the phase began: a behaviour that becomes live during a phase is not called in that
// phase (a new one starts at the next frame), and that holds for one switched off and on
// again during the phase too, whether the phase had already called it or not (pooled
// objects recycled in one Update): it is called from the next frame. One that stops being
// live is skipped from that moment on. The frame time is capped at 1/3 s.
// Frame hooks (FrameHook.h) are asked first, before the clock moves: they may change the
// frame time or hold the frame (then only the systems' Render runs).

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace engine {

class Behaviour;
class Component;
class FrameHook;
class GameObject;
class Scene;
class TaskScheduler;
struct SceneLoadRequest;

struct EngineConfig {
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  // Runs one frame of `unscaledDeltaTime` real seconds.
  void Frame(float unscaledDeltaTime);
  bool inFrame() const { return m_InFrame; }
  // The hooks asked at the start of every frame, in the order they were added. A hook is
  // added once; removing one that is not there does nothing.
  void AddFrameHook(FrameHook* hook);
  void RemoveFrameHook(FrameHook* hook);
  // Frames a hook held so far.
  int64_t heldFrames() const { return m_HeldFrames; }

  // Backend moments. Focus and pause go through the input feed as events (Input's tap hears
  // them; a diversion keeps them from the game), then to every live behaviour.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  // The moments delivered to every live behaviour at once, past the input feed.
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationFocus(bool focused);

  // A service, created on first use. Each kind of service has a slot number of its own,
  // handed out the first time the kind is asked for in the process, so finding one is an
  // index into a short list.
  template <class T>
  T& System() {
    const size_t slot = SystemSlot<T>();
    if (slot < m_SystemBySlot.size() && m_SystemBySlot[slot]) return static_cast<T&>(*m_SystemBySlot[slot]);
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    if (slot >= m_SystemBySlot.size()) m_SystemBySlot.resize(slot + 1, nullptr);
    m_SystemBySlot[slot] = sys.get();
    m_Systems.push_back(std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const size_t slot = SystemSlot<T>();
    return slot < m_SystemBySlot.size() ? static_cast<T*>(m_SystemBySlot[slot]) : nullptr;
  }

  TaskScheduler& tasks() { return *m_Tasks; }

  // ---- scenes ----
  Scene* activeScene() const { return m_ActiveScene; }
  Scene* keptScene() const { return m_Kept.get(); }
  Scene* templateStore() const { return m_Templates.get(); }
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return m_Scenes; }
  // Where GameObject::Create puts new objects: the scene being built, else the active one.
  Scene* creationScene();
  Scene* AddScene(std::string name, int buildIndex);
  void UnloadSceneNow(Scene* scene);
  std::vector<std::unique_ptr<SceneLoadRequest>>& sceneRequests() { return m_SceneRequests; }
  void RunSceneActivation();
  float levelLoadTime() const { return m_LevelLoadTime; }

  // ---- time ----
  struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
    float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
    int32_t frameCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;
  };
  TimeState& time() { return m_Time; }

  // ---- behaviour bookkeeping (used by GameObject and Behaviour) ----
  // While > 0, Awake/OnEnable of new behaviours wait for EndDeferredAwake (scene building,
  // instantiation) so that the builder's fields are set first.
  void BeginDeferredAwake() { ++m_DeferDepth; }
  void EndDeferredAwake();
  void NotifyAdded(Behaviour* b);                 // a behaviour was attached
  void RefreshLiveness(Behaviour* b);             // enabled/active may have changed
  void RefreshHierarchy(GameObject* root);        // root's active-in-hierarchy may have changed
  // Keeps the destroy bookkeeping able to take `objects` objects without allocating.
  void ReserveForObjects(size_t objects);
  void MarkForDestroy(GameObject* obj);
  void MarkForDestroy(Component* c);
  void DestroyNow(GameObject* obj);
  void DestroyNow(Component* c);

 private:
  // One moment for every started live behaviour (the moment is a template argument, so each
  // phase calls it straight through the behaviour's table of virtual functions).
  template <void (Behaviour::*Moment)()>
  void Phase(uint8_t skipBit);
  void StartPending();
  void Sweep();
  void Live(Behaviour* b);
  void Unlive(Behaviour* b);
  void Teardown(GameObject* obj);  // OnDisable/OnDestroy for a hierarchy, no deletion
  void EndBehaviour(Behaviour* b);
  void CompactLive();

  EngineConfig m_Config;
  TimeState m_Time;
  std::vector<FrameHook*> m_FrameHooks;
  int64_t m_HeldFrames = 0;
  bool m_InFrame = false;
  int m_DeferDepth = 0;
  std::vector<ObjectId> m_Deferred;       // behaviours attached while deferring
  std::vector<Behaviour*> m_LiveList;     // live behaviours; null where removed
  size_t m_LiveHoles = 0;
  std::vector<Behaviour*> m_StartQueue;   // live but not yet started
  std::vector<ObjectId> m_DestroyObjects;
  std::vector<ObjectId> m_DestroyComponents;
  std::vector<ObjectId> m_SweepScratch;
  std::vector<GameObject*> m_Subtree;     // scratch for DestroyNow
  std::unique_ptr<TaskScheduler> m_Tasks;
  std::vector<std::unique_ptr<EngineSystem>> m_Systems;
  std::vector<EngineSystem*> m_SystemBySlot;  // by SystemSlot<T>(); null where none was made
  // The slot of a kind of service: the next free number the first time it is asked for.
  static size_t NextSystemSlot();
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  std::vector<std::unique_ptr<Scene>> m_Scenes;  // loaded regular scenes
  std::unique_ptr<Scene> m_Kept;
  std::unique_ptr<Scene> m_Templates;
  Scene* m_ActiveScene = nullptr;
  Scene* m_BuildingScene = nullptr;
  std::vector<std::unique_ptr<SceneLoadRequest>> m_SceneRequests;
  float m_LevelLoadTime = 0;
  friend class SceneManager;
};

}  // namespace engine
