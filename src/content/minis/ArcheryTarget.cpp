#include "content/minis/ArcheryTarget.h"

#include "minis/arrow.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {
// The hit count of one engine.
struct Hits final : EngineSystem {
  int count = 0;
};
int& Count() { return Engine::current().System<Hits>().count; }

// Switches off the collider and sprite but leaves the object active, so Update can still count
// down.
void Show(GameObject* go, bool on) {
  if (auto* c = go->GetComponent<Collider2D>()) c->setEnabled(on);
  if (auto* r = go->GetComponent<SpriteRenderer>()) r->setEnabled(on);
}
}  // namespace

int ArcheryTarget::hits() { return Count(); }
void ArcheryTarget::ResetHits() { Count() = 0; }

void ArcheryTarget::OnCollisionEnter2D(const Collision2D& c) {
  if (*m_Away > 0 || !c.gameObject() || !c.gameObject()->GetComponent<arrow>()) return;
  ++Count();
  m_Away = respawnSeconds;
  Show(gameObject(), false);  // out of sight at the touch; the arrow still hears of it
}

void ArcheryTarget::Update() {
  if (*m_Away <= 0) return;
  m_Away = *m_Away - Time::deltaTime();
  if (*m_Away > 0) return;
  m_Away = 0;
  Vector3 p = transform()->position();
  p.y = Random::Range(minY, maxY);
  transform()->setPosition(p);
  Show(gameObject(), true);
}
