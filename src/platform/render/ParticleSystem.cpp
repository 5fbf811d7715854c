#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;  // world units per second squared
}  // namespace

// ---- playback ----

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  // Not a per-frame path: Play/Stop are called on events.
  std::vector<ParticleSystem*> all;
  gameObject()->GetComponentsInChildren<ParticleSystem>(all, true);
  for (ParticleSystem* p : all) f(*p);
}

void ParticleSystem::PlaySelf() {
  if (m_Run->state == State::Playing) return;
  if (m_Run->rng == 0) {
    m_Run->rng = main.randomSeed != 0 ? main.randomSeed : RenderSystem::Get().NextParticleSeed();
    if (m_Run->rng == 0) m_Run->rng = 1;
  }
  m_Run->particles.reserve(static_cast<size_t>(std::max(0, main.maxParticles)));
  std::sort(emission.bursts.begin(), emission.bursts.end(),
            [](const Burst& a, const Burst& b) { return a.time < b.time; });
  m_Run->state = State::Playing;
  m_Run->emitting = true;
  m_Run->time = 0;
  m_Run->delayLeft = std::max(0.0f, main.startDelay);
  m_Run->emitCarry = 0;
  m_Run->nextBurst = 0;
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& p) {
    // Particles that are kept go on moving, because Simulate returns early only for a paused
    // system.
    p.m_Run->state = State::Stopped;
    p.m_Run->emitting = false;
    p.m_Run->time = 0;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.m_Run->particles.clear();
  });
}

float ParticleSystem::Next01() {
  // xorshift32: cheap, and private to this system.
  uint32_t x = m_Run->rng;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  m_Run->rng = x;
  // The top 24 bits fit a float exactly, and the largest result is 16777215/16777216, so 1 is
  // never returned.
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(m_Run->particles.size()) >= main.maxParticles) return;
  Particle p;
  Vector3 localPos(0), localDir(0, 0, 1);
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Point:
        break;
      case ParticleSystemShapeType::Sphere:
      case ParticleSystemShapeType::Hemisphere: {
        // A uniform height z and a uniform angle around the axis spread directions evenly over the
        // sphere.
        const float z = Next01() * 2.0f - 1.0f, a = Next01() * 2.0f * math::kPi;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        localDir = Vector3(r * std::cos(a), r * std::sin(a), z);
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere) localDir.z = std::abs(localDir.z);
        // The cube root fills the volume evenly: a draw of 1/8 lands at half the radius. Without
        // it particles would crowd the centre.
        localPos = localDir * (shape.radius * std::cbrt(Next01()));
        break;
      }
      case ParticleSystemShapeType::Cone: {
        // Start on the base disc, leave within the cone's half angle around +z.
        const float a = Next01() * 2.0f * math::kPi, rr = std::sqrt(Next01());
        // The square root in rr evens out the disc in the same way: a draw of 0.25 lands at half
        // the radius.
        const Vector2 onDisc(std::cos(a) * rr, std::sin(a) * rr);
        localPos = Vector3(onDisc * shape.radius, 0.0f);
        // The disc point also sets the tilt, so the centre fires straight along +z and the rim at
        // the full angle. The clamp keeps the tangent finite short of 90 degrees.
        const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * math::kDeg2Rad);
        localDir = glm::normalize(Vector3(onDisc * spread, 1.0f));
        break;
      }
      case ParticleSystemShapeType::Box:
        localPos = Vector3(Next01() - 0.5f, Next01() - 0.5f, Next01() - 0.5f) * shape.scale;
        break;
    }
  }
  const float speed = Sample(main.startSpeed);
  // World-space particles are converted once at birth and stay behind when the object moves; local
  // ones follow it.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
    p.position = transform()->TransformPoint(localPos);
    p.velocity = transform()->TransformDirection(localDir) * speed;
  } else {
    p.position = localPos;
    p.velocity = localDir * speed;
  }
  // The lower bound keeps age / lifetime defined for the over-lifetime modules.
  p.lifetime = std::max(1e-3f, Sample(main.startLifetime));
  p.startSize = Sample(main.startSize);
  p.rotation = Sample(main.startRotation);
  p.startColor = main.startColor;
  m_Run->particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
  if (m_Run->rng == 0) m_Run->rng = main.randomSeed != 0 ? main.randomSeed : RenderSystem::Get().NextParticleSeed();
  if (m_Run->particles.capacity() < static_cast<size_t>(std::max(0, main.maxParticles)))
    m_Run->particles.reserve(static_cast<size_t>(std::max(0, main.maxParticles)));
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float t) {
  const float dt = t * main.simulationSpeed;
  if (dt <= 0) return;

  // Age and move the living; the dead leave by swap-removal (draw order is by depth anyway).
  // Gravity points down in world space; in local space it is turned into the object's frame.
  Vector3 g(0, kGravity * main.gravityModifier, 0);
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform() && g.y != 0)
    g = transform()->InverseTransformDirection(g);
  for (size_t i = 0; i < m_Run->particles.size();) {
    Particle& p = m_Run->particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = m_Run->particles.back();
      m_Run->particles.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (m_Run->state == State::Playing && m_Run->emitting) {
    float step = dt;
    if (m_Run->delayLeft > 0) {
      const float used = std::min(m_Run->delayLeft, step);
      m_Run->delayLeft -= used;
      step -= used;
    }
    while (step > 0 && m_Run->emitting) {
      const float duration = std::max(1e-3f, main.duration);
      const float slice = std::min(step, duration - m_Run->time);
      if (emission.enabled) {
        m_Run->emitCarry += emission.rateOverTime * slice;
        const int n = static_cast<int>(m_Run->emitCarry);
        m_Run->emitCarry -= static_cast<float>(n);
        for (int i = 0; i < n; ++i) EmitOne();
        while (m_Run->nextBurst < emission.bursts.size() &&
               emission.bursts[m_Run->nextBurst].time <= m_Run->time + slice) {
          for (int i = 0; i < emission.bursts[m_Run->nextBurst].count; ++i) EmitOne();
          ++m_Run->nextBurst;
        }
      }
      m_Run->time += slice;
      step -= slice;
      if (m_Run->time >= duration - 1e-6f) {
        if (main.loop) {
          m_Run->time = 0;
          m_Run->nextBurst = 0;
        } else {
          m_Run->time = duration;
          m_Run->emitting = false;
        }
      }
    }
  }
  // A finished non-looping system stops once its last particle is gone.
  if (m_Run->state == State::Playing && !m_Run->emitting && m_Run->particles.empty()) m_Run->state = State::Stopped;
}

// ---- particles ----

Color ParticleSystem::ParticleColor(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.startColor;
  return p.startColor * Color::Lerp(Color::white(), colorOverLifetime.endColor, p.age / p.lifetime);
}

float ParticleSystem::ParticleSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.startSize;
  // With start size 2 and endScale 0, a particle a quarter through its life has size 1.5.
  return p.startSize * math::Lerp(1.0f, sizeOverLifetime.endScale, p.age / p.lifetime);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == ParticleSystemSimulationSpace::World || !transform()) return p.position;
  return transform()->TransformPoint(p.position);
}

void ParticleSystem::OnEnable() {
  RenderSystem::Get().Register(this);
  // Starts this system alone; Play() would by default drive the children as well.
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  m_Run->state = State::Stopped;
  m_Run->emitting = false;
  // Clearing keeps the vector's capacity for the next time the system is enabled.
  m_Run->particles.clear();
  if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace engine
