#pragma once
// A particle effect simulated on the CPU; the window backend draws the particles as
// camera-facing quads with `material` (Particles shader when null).
//
// Sections: settings modules (main, emission, shape, over-lifetime), playback, particles.
//
// Playback: Play() starts emission; after `main.duration` seconds a looping system starts
// the next cycle and a non-looping one stops emitting, stays "playing" while its particles
// live and then becomes stopped. Stop() ends emission at once (by default the live
// particles finish their lives; StopEmittingAndClear removes them). The RenderSystem
// advances live systems in its Animate phase with the scaled frame time, so a game paused
// by the time scale freezes its effects.
// With playOnAwake the system plays whenever it becomes live (its object shown); it stops and
// clears when it stops being live.
// Particles use the system's own random sequence (seeded from main.randomSeed), never the
// global generator, so effects cannot change a seeded run.
// Particle storage is reserved to main.maxParticles when the system plays, so a playing
// system allocates nothing per frame; emission beyond maxParticles is dropped.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"

namespace engine {

// A value that is either a constant (min == max) or uniformly random in [min, max].
struct ParticleValue {
  float min = 0, max = 0;
  ParticleValue() = default;
  ParticleValue(float v) : min(v), max(v) {}  // NOLINT: a constant converts implicitly
  ParticleValue(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Point, Sphere, Hemisphere, Cone, Box };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct Particle {
  Vector3 position{0};   // in the simulation space
  Vector3 velocity{0};   // world units per second, in the simulation space
  float age = 0;         // seconds since birth
  float lifetime = 1;    // seconds, > 0
  float startSize = 1;   // world units
  Color startColor = Color::white();
  float rotation = 0;    // degrees about the view axis
  float remainingLifetime() const { return lifetime - age; }
};

class ParticleSystem final : public Behaviour {
  ENGINE_COMPONENT(ParticleSystem)
 public:
  ParticleSystem() = default;

  // ---- settings modules ----
  struct MainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool loop = true;
    float startDelay = 0.0f;  // seconds before the first emission after Play
    ParticleValue startLifetime{5.0f};
    ParticleValue startSpeed{5.0f};
    ParticleValue startSize{1.0f};
    ParticleValue startRotation{0.0f};
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  // times (0, -9.81, 0)
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    uint32_t randomSeed = 0;  // 0: a seed of its own per system
    float simulationSpeed = 1.0f;
  } main;

  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 1;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;   // sorted by time on Play
  } emission;

  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;            // world units (sphere, hemisphere, cone base)
    float angle = 25.0f;            // degrees, cone half angle
    Vector3 scale{1, 1, 1};         // box size
  } shape;

  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color endColor = Color(1, 1, 1, 0);  // multiplied in linearly from startColor at birth
  } colorOverLifetime;

  struct SizeOverLifetimeModule {
    bool enabled = false;
    float endScale = 0.0f;  // size at death as a fraction of the start size
  } sizeOverLifetime;

  // May be null: the backend's default additive particle material.
  MaterialPtr material;
  bool playOnAwake = true;

  // ---- playback ----
  // `withChildren` also drives the particle systems on child objects.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  // Emits `count` particles now (playing or not), as emission would.
  void Emit(int count);
  // Advances the simulation by t seconds (the RenderSystem calls it each frame).
  void Simulate(float t);

  bool isPlaying() const { return m_Run->state == State::Playing; }
  bool isStopped() const { return m_Run->state == State::Stopped; }
  bool isEmitting() const { return m_Run->state == State::Playing && m_Run->emitting; }
  // True while playing or while particles are alive.
  bool IsAlive() const { return m_Run->state != State::Stopped || !m_Run->particles.empty(); }
  // Seconds into the current cycle.
  float time() const { return m_Run->time; }

  // ---- particles ----
  int particleCount() const { return static_cast<int>(m_Run->particles.size()); }
  std::span<const Particle> particles() const { return m_Run->particles; }
  // Current colour and size of a particle (after the over-lifetime modules).
  Color ParticleColor(const Particle& p) const;
  float ParticleSize(const Particle& p) const;
  // The particle's position in world space.
  Vector3 WorldPosition(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State : uint8_t { Stopped, Playing };
  template <class F>
  void ForEach(bool withChildren, F&& f);
  void PlaySelf();
  void EmitOne();
  float Next01();  // next uniform number in [0, 1)
  float Sample(const ParticleValue& v) { return v.min + (v.max - v.min) * Next01(); }

  // The simulation; a copy has the settings and starts stopped with no particles.
  struct RunState {
    State state = State::Stopped;
    bool emitting = false;
    float time = 0;          // seconds into the cycle
    float delayLeft = 0;     // seconds before emission begins
    float emitCarry = 0;     // fractional particles owed by rateOverTime
    size_t nextBurst = 0;    // next burst of this cycle
    uint32_t rng = 0;
    std::vector<Particle> particles;
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
