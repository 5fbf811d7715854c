#pragma once
// A component with the engine's moments. The engine calls them on the frame thread:
//   Awake         once, when the object is first active (after a scene or an instance is
//                 fully built, so fields set by the builder are in place)
//   OnEnable      each time the behaviour becomes enabled and its object active in hierarchy
//   Start         once, before the behaviour's first Update; behaviours created during a
//                 frame start at the next frame
//   FixedUpdate   every physics step (0.02 s of game time), before the physics step
//   Update        once per frame
//   LateUpdate    once per frame, after all Updates, task resumes and animation
//   OnGUI         once per frame in the render phase (immediate-mode drawing)
//   OnDisable     when it stops being enabled and active (also before OnDestroy)
//   OnDestroy     when destroyed, if it was ever awoken
//   trigger/collision moments, after the physics step, never from inside it
//   application pause/focus/quit, from the backend
// Tasks started here run until they end, until StopCoroutine, or until the object is
// deactivated or destroyed (they then end at their current wait).

#include "platform/core/Component.h"
#include "platform/tasks/Task.h"

namespace engine {

class Collider;
struct Collision;
class Collider2D;
struct Collision2D;

class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  bool enabled() const { return m_Enabled; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isBehaviour() const override { return true; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { m_Life->skip |= kSkipUpdate; }
  virtual void LateUpdate() { m_Life->skip |= kSkipLateUpdate; }
  virtual void FixedUpdate() { m_Life->skip |= kSkipFixedUpdate; }
  virtual void OnGUI() { m_Life->skip |= kSkipGUI; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // `other` is the volume on the other object; never null.
  virtual void OnTriggerEnter(Collider* other) { (void)other; }
  virtual void OnTriggerExit(Collider* other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
  virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }

  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

  // Starts a task hosted by this behaviour. It runs at once up to its first wait. On an
  // inactive object the task is refused with an error line and an empty id comes back.
  TaskId StartCoroutine(Task task);
  void StopCoroutine(TaskId id);
  void StopAllCoroutines();

 private:
  friend class Engine;
  friend class GameObject;
  enum : uint8_t {
    kSkipUpdate = 1,
    kSkipLateUpdate = 2,
    kSkipFixedUpdate = 4,
    kSkipGUI = 8,
  };
  // Where the engine has the behaviour in its life; a copy starts before Awake.
  struct Life {
    bool awoken = false;
    bool started = false;
    bool live = false;          // OnEnable ran and OnDisable has not yet
    bool inStartQueue = false;
    bool pendingAwake = false;  // attached while awakes were deferred; handled at scope end
    bool dying = false;         // its destruction has begun: it never becomes live again
    uint8_t skip = 0;           // moments found not overridden (the base version ran once)
    int32_t listIndex = -1;     // slot in the engine's list of live behaviours
  };

  bool m_Enabled = true;
  Fresh<Life> m_Life;
};

}  // namespace engine
