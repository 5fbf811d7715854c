#pragma once
// The animator component: runs an AnimatorController's state machine for its object and
// poses the object's named children with the current states' clips. The AnimationSystem
// steps every live animator in the animation phase of the frame (after the task resumes,
// before LateUpdate): transitions are evaluated then, state enter/exit behaviours are called
// then, and the pose is applied then.
//
// Parameters are set by name or, cheaper, by identifier (StringToHash, computed once by the
// caller). A name or identifier the controller does not have, or a parameter of another
// kind, is refused with a warning line. Play switches the current state at once; the
// behaviours of the states left and entered hear of it at the next step.
//
// The controller is shared; copies made by Instantiate share it but start from its
// defaults. Disabling the animator (or deactivating its object) resets it to the defaults
// at its next use, unless keepAnimatorStateOnDisable is set. Steps allocate nothing.

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClipBinding.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Behaviour.h"

namespace engine {

class AnimatorController;
class AnimatorState;
class AnimatorStateTransition;
class AnimationSystem;

class Animator final : public Behaviour {
  ENGINE_COMPONENT(Animator)
 public:
  Animator() = default;
  ~Animator() override;

  // CRC-32 of the name, as a signed 32-bit identifier. Stable across runs.
  static int StringToHash(std::string_view name);

  const std::shared_ptr<AnimatorController>& controller() const { return m_Controller; }
  // Starts the new controller from its defaults at the next use. Null stops animating.
  void setController(std::shared_ptr<AnimatorController> controller);
  // Multiplies the playback speed of every layer.
  float speed() const { return m_Speed; }
  void setSpeed(float speed) { m_Speed = speed; }
  bool keepAnimatorStateOnDisable = false;

  // ---- parameters ----
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int id, bool value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int id, float value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int id, int value);
  // A trigger stays set until a transition that tests it fires (or ResetTrigger).
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  // Missing parameters read as false / 0 (with a warning line).
  bool GetBool(std::string_view name) { return GetBool(StringToHash(name)); }
  bool GetBool(int id);
  float GetFloat(std::string_view name) { return GetFloat(StringToHash(name)); }
  float GetFloat(int id);
  int GetInteger(std::string_view name) { return GetInteger(StringToHash(name)); }
  int GetInteger(int id);

  // ---- states ----
  // Makes the state current at once. `layer` -1 means the first layer that has it.
  // `normalizedTime` is where to start (in state lengths); left at -infinity, a state that is
  // already current goes on where it is and another starts at 0. An unknown state is
  // refused with a warning line.
  void Play(std::string_view stateName, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  void Play(int stateNameHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
  // The current state of the layer (all zero for a bad layer or no controller).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  // The clip the layer plays: one entry, or none when its state has no clip.
  std::span<const AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer);
  int GetCurrentAnimatorClipInfoCount(int layer) { return static_cast<int>(GetCurrentAnimatorClipInfo(layer).size()); }

  // Back to the controller's defaults (parameters, default states) and the clips bound
  // again to the current children.
  void Rebind();
  // One step of `dt` seconds of game time (the AnimationSystem calls it every frame).
  void Evaluate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = -1;        // current state index, -1 when the layer has none
    float time = 0;        // seconds into the state (clip seconds at speed 1)
    uint32_t serial = 1;   // bumped by every change of the current state
    int enteredState = -1; // the state whose OnStateEnter went out last
    uint32_t enteredSerial = 0;
    float leftAt = 0;      // normalized time at which enteredState was left
    int bindingBase = 0;   // first slot of this layer's states in m_Run->stateBinding
  };

  bool EnsureReady();
  int ParameterIndex(int id, int kindMask, const char* what);
  void Switch(int layer, int state, float normalizedTime);
  bool DeliverStateCallbacks(int layer);
  const AnimatorStateTransition* ChooseTransition(int layer, float prevNormalized, float nowNormalized) const;
  bool Passes(const AnimatorStateTransition& t, float prevNormalized, float nowNormalized) const;
  void Consume(const AnimatorStateTransition& t);
  float StateLength(const AnimatorState& s) const;
  float StateMultiplier(const AnimatorState& s) const;
  AnimatorStateInfo InfoFor(int layer, int state, float normalizedTime) const;
  const AnimatorState* StateAt(int layer, int state) const;

  std::shared_ptr<AnimatorController> m_Controller;
  float m_Speed = 1;

  // The state machine as it runs; a copy shares the controller, has the settings and
  // starts from the controller's defaults.
  struct RunState {
    bool ready = false;
    bool warned = false;          // the missing-controller warning went out once
    uint32_t controllerVersion = 0;
    std::vector<Value> values;    // per controller parameter
    std::vector<LayerState> layers;
    std::vector<AnimationClipBinding> bindings;  // one per distinct clip
    std::vector<int> stateBinding;               // per state of every layer: binding or -1
    AnimatorClipInfo clipInfo[1];
    int32_t systemIndex = -1;
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
