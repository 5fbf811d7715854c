#include "platform/animation/Animator.h"

// Sections: identifiers, construction and registration, readiness, parameters, states,
// the step (callbacks, transitions, pose).

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

// ---- identifiers ----

namespace {
// Builds the byte-wise lookup table for the reflected CRC-32 polynomial at compile time, shifting
// each byte value through eight bit steps.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

using Type = AnimatorControllerParameterType;
// One bit per parameter type, so that a caller of ParameterIndex can accept several kinds at once.
constexpr int kBit(Type t) { return 1 << static_cast<int>(t); }

// Has the normalized time reached `exitTime` during the step from `prev` to `now`? Below 1
// the exit point recurs every loop (exitTime + k); from 1 on it is reached once and stays
// reached. Both ends count, so an exit point that falls on a frame boundary is not missed.
bool ExitTimeReached(float prev, float now, float exitTime) {
  // No exit point is reached when time stands still or runs backwards, as with a speed of 0 or
  // below.
  if (!(now > prev)) return false;
  if (exitTime >= 1) return now >= exitTime;
  // k is the first loop whose exit point is not before prev. With exitTime 0.75, a step from 1.7
  // to 1.8 gives k = 1 and the point 1.75, which is reached; a step from 1.8 to 1.9 gives k = 2
  // and 2.75, which is not.
  const float k = std::max(0.0f, std::ceil(prev - exitTime));
  return exitTime + k <= now;
}
}  // namespace

// The name is hashed byte by byte, so case matters. The result can be negative: "123456789" has
// the CRC 0xCBF43926, which becomes -873187034. An identifier must therefore not be tested for
// being below 0 to see whether it is valid.
int Animator::StringToHash(std::string_view name) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : name) c = kCrcTable[(c ^ ch) & 0xFFu] ^ (c >> 8);
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// ---- construction and registration ----

Animator::~Animator() {
  // The system holds raw pointers, so an animator still listed must take itself out before it
  // goes. The engine or the system may already be gone by then.
  if (m_Run->systemIndex >= 0)
    if (Engine* e = Engine::currentOrNull())
      if (auto* s = e->FindSystem<AnimationSystem>()) s->Remove(this);
}

void Animator::OnEnable() { Engine::current().System<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
  if (Engine* e = Engine::currentOrNull())
    if (auto* s = e->FindSystem<AnimationSystem>()) s->Remove(this);
  // Clearing the flag makes the next EnsureReady rebind from the defaults. It also makes a step in
  // progress stop after the current callback.
  if (!keepAnimatorStateOnDisable) m_Run->ready = false;
}

// Nothing is bound here; the next EnsureReady does it. Clearing warned lets the missing-controller
// warning go out once more.
void Animator::setController(std::shared_ptr<AnimatorController> controller) {
  m_Controller = std::move(controller);
  m_Run->ready = false;
  m_Run->warned = false;
}

// ---- readiness ----

bool Animator::EnsureReady() {
  // Returns false only without a controller. Otherwise m_Run matches the controller's current
  // version on return, which may have meant a full Rebind that put parameters and states back to
  // their defaults.
  if (!m_Controller) {
    m_Run->ready = false;
    return false;
  }
  if (m_Run->ready && m_Run->controllerVersion == m_Controller->version()) return true;
  Rebind();
  return true;
}

// Rebuilds m_Run from the controller. The new LayerState has serial 1 and enteredSerial 0, so the
// enter callbacks of the default state are due at the next step, while the state that was running
// before gets no exit callback.
void Animator::Rebind() {
  m_Run->ready = false;
  if (!m_Controller) return;
  const AnimatorController& ctl = *m_Controller;
  m_Run->controllerVersion = ctl.version();
  const auto& params = ctl.parameters();
  m_Run->values.assign(params.size(), Value{});
  for (size_t i = 0; i < params.size(); ++i) {
    m_Run->values[i].f = params[i].defaultFloat;
    m_Run->values[i].i = params[i].defaultInt;
    // Only a Bool takes its default; a trigger starts unset.
    m_Run->values[i].b = params[i].type == Type::Bool && params[i].defaultBool;
  }
  // One binding per distinct clip, shared by the states that play it.
  for (auto& b : m_Run->bindings) b.Clear();
  m_Run->bindings.clear();
  m_Run->stateBinding.clear();
  m_Run->layers.assign(static_cast<size_t>(ctl.layerCount()), LayerState{});
  for (int l = 0; l < ctl.layerCount(); ++l) {
    const AnimatorControllerLayer& layer = *ctl.layer(l);
    LayerState& ls = m_Run->layers[static_cast<size_t>(l)];
    // stateBinding is one flat list over all layers. With 3 states in layer 0 and 2 in layer 1,
    // the bases are 0 and 3, and state 1 of layer 1 is found at 4.
    ls.bindingBase = static_cast<int>(m_Run->stateBinding.size());
    for (const auto& s : layer.states) {
      // Stays -1 for a state without a clip, but an entry is still pushed so that the indices of
      // later states line up.
      int slot = -1;
      if (const AnimationClip* clip = s->motion.get()) {
        for (size_t b = 0; b < m_Run->bindings.size() && slot < 0; ++b)
          if (m_Run->bindings[b].clip() == clip) slot = static_cast<int>(b);
        if (slot < 0) {
          m_Run->bindings.emplace_back();
          m_Run->bindings.back().Bind(s->motion, transform());
          slot = static_cast<int>(m_Run->bindings.size()) - 1;
        }
      }
      m_Run->stateBinding.push_back(slot);
    }
    // Is -1 for a layer without states, which StateAt turns into null and Evaluate skips.
    ls.state = layer.defaultState;
  }
  m_Run->ready = true;
}

// ---- parameters ----

int Animator::ParameterIndex(int id, int kindMask, const char* what) {
  // Looks up a parameter for the setters and getters and returns its index in m_Run->values, or -1
  // after a warning. kindMask holds the accepted types, and what names the kind for the warning
  // text. A missing controller is reported once; an unknown identifier or wrong type is reported
  // on every call.
  if (!EnsureReady()) {
    if (!m_Run->warned) {
      m_Run->warned = true;
      Debug::LogWarning("Animator on '" + name() + "' has no controller.", this);
    }
    return -1;
  }
  const int i = m_Controller->FindParameter(id);
  if (i < 0) {
    Debug::LogWarning("Animator on '" + name() + "': parameter " + std::to_string(id) + " does not exist.", this);
    return -1;
  }
  const auto& p = m_Controller->parameters()[static_cast<size_t>(i)];
  if (!(kindMask & kBit(p.type))) {
    Debug::LogWarning("Animator on '" + name() + "': parameter '" + p.name + "' is not a " + what + ".", this);
    return -1;
  }
  return i;
}

void Animator::SetBool(int id, bool value) {
  const int i = ParameterIndex(id, kBit(Type::Bool) | kBit(Type::Trigger), "bool");
  if (i >= 0) m_Run->values[static_cast<size_t>(i)].b = value;
}
void Animator::SetFloat(int id, float value) {
  const int i = ParameterIndex(id, kBit(Type::Float), "float");
  if (i >= 0) m_Run->values[static_cast<size_t>(i)].f = value;
}
void Animator::SetInteger(int id, int value) {
  const int i = ParameterIndex(id, kBit(Type::Int), "integer");
  if (i >= 0) m_Run->values[static_cast<size_t>(i)].i = value;
}
void Animator::SetTrigger(int id) {
  const int i = ParameterIndex(id, kBit(Type::Trigger), "trigger");
  if (i >= 0) m_Run->values[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(int id) {
  const int i = ParameterIndex(id, kBit(Type::Trigger), "trigger");
  if (i >= 0) m_Run->values[static_cast<size_t>(i)].b = false;
}
bool Animator::GetBool(int id) {
  const int i = ParameterIndex(id, kBit(Type::Bool) | kBit(Type::Trigger), "bool");
  return i >= 0 && m_Run->values[static_cast<size_t>(i)].b;
}
float Animator::GetFloat(int id) {
  const int i = ParameterIndex(id, kBit(Type::Float), "float");
  return i >= 0 ? m_Run->values[static_cast<size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(int id) {
  const int i = ParameterIndex(id, kBit(Type::Int), "integer");
  return i >= 0 ? m_Run->values[static_cast<size_t>(i)].i : 0;
}

// ---- states ----

const AnimatorState* Animator::StateAt(int layer, int state) const {
  // Returns null for a bad layer, a state index of -1 or no controller, so callers can pass
  // LayerState::state and enteredState unchecked.
  const AnimatorControllerLayer* l = m_Controller ? m_Controller->layer(layer) : nullptr;
  if (!l || state < 0 || state >= static_cast<int>(l->states.size())) return nullptr;
  return l->states[static_cast<size_t>(state)].get();
}

// Falls back to 1 second when there is no clip or its length is 0. The result is always positive,
// so dividing by it is sound, and such a state's normalized time equals its seconds.
float Animator::StateLength(const AnimatorState& s) const {
  const AnimationClip* clip = s.motion.get();
  return clip && clip->length() > 0 ? clip->length() : 1.0f;
}

// The factor is 1 when no speed parameter is active, or when the named one is missing or not a
// float.
float Animator::StateMultiplier(const AnimatorState& s) const {
  if (!s.speedParameterActive()) return 1;
  const int i = m_Controller->FindParameter(s.speedParameterHash());
  if (i < 0 || m_Controller->parameters()[static_cast<size_t>(i)].type != Type::Float) return 1;
  return m_Run->values[static_cast<size_t>(i)].f;
}

// Callers pass the time, because an exit callback reports where the state was left and not the
// layer's current time.
AnimatorStateInfo Animator::InfoFor(int layer, int state, float normalizedTime) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateAt(layer, state);
  if (!s) return info;
  info.fullPathHash = s->fullPathHash();
  info.shortNameHash = s->nameHash();
  info.normalizedTime = normalizedTime;
  info.length = StateLength(*s);
  info.speed = s->speed;
  info.speedMultiplier = StateMultiplier(*s);
  info.loop = s->motion && s->motion->isLooping();
  return info;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  if (!EnsureReady()) {
    Debug::LogWarning("Animator on '" + name() + "' has no controller to play a state of.", this);
    return;
  }
  int foundLayer = -1, foundState = -1;
  // With a layer of -1 every layer is tried in order until one has the state; with a given layer
  // the break below ends the search after that one. A layer past the end never enters the loop and
  // ends in the warning.
  for (int l = layer < 0 ? 0 : layer; l < m_Controller->layerCount() && foundLayer < 0; ++l) {
    foundState = m_Controller->FindStateIndex(stateNameHash, l);
    if (foundState >= 0) foundLayer = l;
    if (layer >= 0) break;
  }
  if (foundLayer < 0) {
    Debug::LogWarning("Animator on '" + name() + "' has no state " + std::to_string(stateNameHash) +
                          (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()) + ".",
                      this);
    return;
  }
  LayerState& ls = m_Run->layers[static_cast<size_t>(foundLayer)];
  // Negative infinity is the default argument and means no start time was given: a state already
  // current plays on undisturbed. Any explicit time, even 0, restarts it.
  if (std::isinf(normalizedTime) && normalizedTime < 0) {
    if (ls.state == foundState) return;
    normalizedTime = 0;
  }
  Switch(foundLayer, foundState, std::isnan(normalizedTime) ? 0.0f : normalizedTime);
}

// Reports a state chosen by Play at once, even before its enter callbacks have run.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(m_Run->layers.size())) return {};
  const LayerState& ls = m_Run->layers[static_cast<size_t>(layer)];
  const AnimatorState* s = StateAt(layer, ls.state);
  return s ? InfoFor(layer, ls.state, ls.time / StateLength(*s)) : AnimatorStateInfo{};
}

std::span<const AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) {
  if (!EnsureReady() || layer < 0 || layer >= static_cast<int>(m_Run->layers.size())) return {};
  const AnimatorState* s = StateAt(layer, m_Run->layers[static_cast<size_t>(layer)].state);
  if (!s || !s->motion) return {};
  // The returned span points into m_Run, so the next call, for whichever layer, overwrites what it
  // shows.
  m_Run->clipInfo[0] = AnimatorClipInfo{s->motion.get(), 1.0f};
  return {m_Run->clipInfo, 1};
}

// Makes the change and leaves the callbacks pending. If Play goes from A to B and then to C before
// a step, the test below fails the second time: leftAt stays A's, and B gets neither enter nor
// exit.
void Animator::Switch(int layer, int state, float normalizedTime) {
  LayerState& ls = m_Run->layers[static_cast<size_t>(layer)];
  // Remember where the state whose enter went out was left, for its exit callback.
  if (ls.enteredSerial == ls.serial && ls.enteredState >= 0) {
    const AnimatorState* cur = StateAt(layer, ls.state);
    ls.leftAt = cur ? ls.time / StateLength(*cur) : 0;
  }
  const AnimatorState* next = StateAt(layer, state);
  ls.state = state;
  // The start is given in state lengths: 0.25 in a 2 second clip starts at 0.5 seconds.
  ls.time = next ? normalizedTime * StateLength(*next) : 0;
  // Bumped even when the state is the same one, so a restart also sends exit and enter.
  ++ls.serial;
}

// ---- the step ----

// Tells the behaviours of the state last entered that it was left, and those of the
// current state that it was entered, until they agree (a callback may switch again).
// False when a callback took the controller away or disabled the animator.
bool Animator::DeliverStateCallbacks(int layer) {
  const AnimatorController* ctl = m_Controller.get();
  // The limit stops callbacks that keep switching states from looping forever. Whatever is still
  // pending after 8 rounds goes out at the next call.
  for (int round = 0; round < 8; ++round) {
    LayerState& ls = m_Run->layers[static_cast<size_t>(layer)];
    if (ls.enteredSerial == ls.serial) return true;
    const uint32_t serial = ls.serial;
    const int leaving = ls.enteredState;
    const float leftAt = ls.leftAt;
    if (const AnimatorState* s = StateAt(layer, leaving)) {
      // Cleared before the callbacks run, so that a switch made by one of them does not send this
      // exit again in the next round.
      ls.enteredState = -1;
      const AnimatorStateInfo info = InfoFor(layer, leaving, leftAt);
      for (size_t i = 0; i < s->behaviours().size(); ++i) {
        s->behaviours()[i]->OnStateExit(*this, info, layer);
        if (m_Controller.get() != ctl || !m_Run->ready) return false;
      }
    }
    LayerState& now = m_Run->layers[static_cast<size_t>(layer)];
    if (now.serial != serial) continue;  // an exit callback switched state: enter that one
    // Recorded before the enter callbacks, so that if one of them switches state, Switch notes
    // leftAt and the next round sends this state its exit.
    now.enteredState = now.state;
    now.enteredSerial = serial;
    if (const AnimatorState* s = StateAt(layer, now.state)) {
      const AnimatorStateInfo info = InfoFor(layer, now.state, now.time / StateLength(*s));
      for (size_t i = 0; i < s->behaviours().size(); ++i) {
        s->behaviours()[i]->OnStateEnter(*this, info, layer);
        if (m_Controller.get() != ctl || !m_Run->ready) return false;
      }
    }
  }
  return true;
}

// Every condition must hold, and so must the exit time if there is one. A transition with neither
// never fires, and a condition on an unknown parameter fails.
bool Animator::Passes(const AnimatorStateTransition& t, float prevN, float nowN) const {
  if (!t.destinationState) return false;
  if (!t.hasExitTime && t.conditions.empty()) return false;
  if (t.hasExitTime && !ExitTimeReached(prevN, nowN, t.exitTime)) return false;
  const auto& params = m_Controller->parameters();
  for (const AnimatorCondition& c : t.conditions) {
    const int i = m_Controller->FindParameter(c.parameterHash);
    if (i < 0) return false;
    const Value& v = m_Run->values[static_cast<size_t>(i)];
    const Type type = params[static_cast<size_t>(i)].type;
    // All types are compared as a float, with a set bool or trigger counting as 1. If on an
    // integer thus means not zero.
    const float number = type == Type::Float ? v.f : type == Type::Int ? static_cast<float>(v.i) : (v.b ? 1.0f : 0.0f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = number != 0; break;
      case AnimatorConditionMode::IfNot: ok = number == 0; break;
      case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
      case AnimatorConditionMode::Less: ok = number < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = number == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = number != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// The first passing transition wins, so list order is priority, and the layer's any-state
// transitions come before those of the current state.
const AnimatorStateTransition* Animator::ChooseTransition(int layer, float prevN, float nowN) const {
  const AnimatorControllerLayer& l = *m_Controller->layer(layer);
  const int current = m_Run->layers[static_cast<size_t>(layer)].state;
  for (const auto& t : l.anyStateTransitions) {
    // Without this, an any-state transition whose condition stays true would restart its own
    // destination at every step.
    if (t->destinationState && t->destinationState->index() == current && !t->canTransitionToSelf) continue;
    if (Passes(*t, prevN, nowN)) return t.get();
  }
  const AnimatorState* s = StateAt(layer, current);
  if (!s) return nullptr;
  for (const auto& t : s->transitions())
    if (Passes(*t, prevN, nowN)) return t.get();
  return nullptr;
}

// Clears only the triggers this transition tests. Layers are stepped in order, so a trigger used
// up by layer 0 is no longer set when layer 1 chooses.
void Animator::Consume(const AnimatorStateTransition& t) {
  const auto& params = m_Controller->parameters();
  for (const AnimatorCondition& c : t.conditions) {
    const int i = m_Controller->FindParameter(c.parameterHash);
    if (i >= 0 && params[static_cast<size_t>(i)].type == Type::Trigger) m_Run->values[static_cast<size_t>(i)].b = false;
  }
}

void Animator::Evaluate(float dt) {
  if (!EnsureReady()) return;
  // Callbacks may replace or drop the controller; keep this one alive for the step.
  const std::shared_ptr<AnimatorController> keep = m_Controller;
  const AnimatorController& ctl = *keep;
  const int layers = ctl.layerCount();
  for (int l = 0; l < layers; ++l) {
    // Changes made since the last step, such as by Play, are announced before time advances.
    if (!DeliverStateCallbacks(l)) return;
    LayerState& ls = m_Run->layers[static_cast<size_t>(l)];
    const AnimatorState* s = StateAt(l, ls.state);
    if (!s) continue;
    const float len = StateLength(*s);
    const float prevN = ls.time / len;
    // With dt 0.02, animator speed 1.5, state speed 2 and multiplier 1, time grows by 0.06. It is
    // not wrapped at the clip's end, because ExitTimeReached needs the loop count.
    ls.time += dt * m_Speed * s->speed * StateMultiplier(*s);
    const float nowN = ls.time / len;
    if (const AnimatorStateTransition* t = ChooseTransition(l, prevN, nowN)) {
      // Done before the callbacks, so a trigger that one of them sets again is kept for a later
      // transition.
      Consume(*t);
      Switch(l, t->destinationState->index(), t->offset);
      if (!DeliverStateCallbacks(l)) return;
    } else if (!s->behaviours().empty()) {
      const AnimatorStateInfo info = InfoFor(l, ls.state, nowN);
      for (size_t i = 0; i < s->behaviours().size(); ++i) {
        s->behaviours()[i]->OnStateUpdate(*this, info, l);
        if (m_Controller != keep || !m_Run->ready) return;
      }
    }
  }
  // Pose: each layer's current clip; later layers override what they animate.
  for (int l = 0; l < layers; ++l) {
    // The state is read again here, since a callback of a later layer may have switched this one.
    const LayerState& ls = m_Run->layers[static_cast<size_t>(l)];
    const AnimatorState* s = StateAt(l, ls.state);
    if (!s || !s->motion) continue;
    int& slot = m_Run->stateBinding[static_cast<size_t>(ls.bindingBase + ls.state)];
    // The slot is -1 when the state had no clip at the last Rebind. It is a reference, so the new
    // index is remembered for later steps.
    if (slot < 0 || m_Run->bindings[static_cast<size_t>(slot)].clip() != s->motion.get()) {
      // The state's clip was replaced since the binding was made: bind the new one.
      m_Run->bindings.emplace_back();
      m_Run->bindings.back().Bind(s->motion, transform());
      slot = static_cast<int>(m_Run->bindings.size()) - 1;
    }
    m_Run->bindings[static_cast<size_t>(slot)].Apply(s->motion->WrapTime(ls.time));
  }
}

}  // namespace engine
