/*
 * Moves and steers the head, records its new position at the front of a history, and lets each
 * body part chase an older entry the further back it sits. The spacing along the trail is counted
 * in frames, not in distance.
 */
#include "snake/moverotation.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "snake/SteerInput.h"

using namespace engine;

size_t moverotation::historyLength() const {
  const size_t parts = BodyParts->size();
  const size_t gap = Gap > 0 ? static_cast<size_t>(Gap) : 0;
  // The last part reads index (parts - 1) * gap, so one entry more is needed: 5 parts with a gap
  // of 10 need 41.
  return parts > 1 ? (parts - 1) * gap + 1 : 1;
}

void moverotation::GrowSnake() {
  const GameObject* tmpl = bodyprefab.get();
  if (!tmpl) return;
  GameObject* part = Instantiate(tmpl, tmpl->transform()->position(), tmpl->transform()->rotation());
  BodyParts->emplace_back(part);
  // Room is made here so that the insert in each Update need not reallocate.
  positionHistory->reserve(historyLength() + 1);
}

void moverotation::Start() {
  for (int i = 0; i < k_StartParts; ++i) GrowSnake();
}

void moverotation::Update() {
  const float dt = Time::deltaTime();
  Transform* t = transform();
  t->setPosition(t->position() + t->forward() * moveSpeed * dt);
  const float steer = SteerInput::Read();
  if (steer != 0.0f) t->Rotate({0.0f, steer * steerSpeed * dt, 0.0f});

  std::vector<Vector3>& history = *positionHistory;
  const size_t keep = historyLength();
  // Trimmed before the insert, so the new entry brings it to `keep` at most; `keep` is at least 1,
  // so the subtraction cannot wrap.
  if (history.size() >= keep) history.resize(keep - 1);  // the capacity stays
  history.insert(history.begin(), t->position());

  const size_t count = history.size();
  const std::vector<Handle<GameObject>>& parts = *BodyParts;
  for (size_t i = 0; i < parts.size(); ++i) {
    GameObject* part = parts[i].get();
    if (!part) continue;
    // Early on the history is still short: with a gap of 10, part 3 wants entry 30 but after 5
    // frames gets entry 4, the oldest.
    const size_t at = std::min(i * static_cast<size_t>(std::max<int32_t>(Gap, 0)), count - 1);
    const Vector3 target = history[at];
    Transform* pt = part->transform();
    const Vector3 position = pt->position() + (target - pt->position()) * moveSpeed * dt;
    pt->setPosition(position);
    // A part exactly on its target has no direction to look in.
    if (target != position) pt->LookAt(target);
  }
}
