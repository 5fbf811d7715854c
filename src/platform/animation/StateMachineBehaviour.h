#pragma once
// A behaviour attached to a state of an animator controller. The animator calls it in the
// animation phase of the frame: OnStateEnter once when its state becomes current (the
// default state on the animator's first step), OnStateExit once when the state is left
// (by a transition or Play), OnStateUpdate on every other animation step while it is
// current. Every call for a state's enter comes before any call for the next state.
//
// One instance serves every animator that uses the controller: keep per-object state on the
// animator's object, not in fields of the behaviour.

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }
};

}  // namespace engine
