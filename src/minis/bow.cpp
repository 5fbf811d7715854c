/*
 * Start creates the path dots; each Update then settles the aim, shoots on a press and lays the
 * dots along the predicted path. The aim lives in direction, which both the pointer and Aim write,
 * and the rotation set from it decides which way a shot leaves. Aiming comes before shooting, so a
 * press fires toward the point just pressed.
 */
#include "minis/bow.h"

#include <cmath>

#include "minis/PrimaryPointer.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"

using namespace engine;

void bow::Start() {
  const Transform* from = shotPoint.get();
  const Vector3 at = from ? from->position() : transform()->position();
  GameObject* dot = point.get();
  if (!dot) return;
  // A negative count would become a huge size_t without the max; the loop below then makes no
  // dots.
  points->reserve(static_cast<size_t>(std::max(0, numberOfPoints)));
  for (int i = 0; i < numberOfPoints; ++i) points->emplace_back(Instantiate(dot, at, math::Identity()));
}

void bow::Update() {
  State& ps = *m_State;
  const Vector2 screen = ps.pointer.Follow();
  const bool moved = !ps.seen || screen != ps.last || PrimaryPointer::fingerDown() || PrimaryPointer::pressedThisFrame();
  ps.last = screen;
  ps.seen = true;
  Vector3 p;
  // When no world point is found, the previous direction stays in force.
  if (moved && PrimaryPointer::WorldPointAt(screen, p)) {
    const Vector3 own = transform()->position();
    direction = Vector2(p.x - own.x, p.y - own.y);
  }
  Aim(*direction);
  if (PrimaryPointer::pressedThisFrame()) Shoot();
  for (int i = 0; i < static_cast<int>(points->size()); ++i)
    if (GameObject* dot = (*points)[static_cast<size_t>(i)].get()) {
      const Vector2 at = PointPosition(static_cast<float>(i) * spaceBetweenPoints);
      dot->transform()->setPosition(Vector3(at, dot->transform()->position().z));
    }
}

// The angle is measured from the up axis: d = (1, 0) gives atan2(-1, 0), or -90 degrees, which
// turns up onto +x.
void bow::Aim(Vector2 d) {
  if (d.x == 0 && d.y == 0) return;
  direction = d;
  // A turn about z only, so the bow stays in the scene's plane whichever way it points.
  transform()->setRotation(math::AngleAxis(std::atan2(-d.x, d.y) * math::kRad2Deg, math::Forward()));
}

Vector2 bow::AimDirection() const {
  const Vector2 d = *direction;
  if (d.x != 0 || d.y != 0) return glm::normalize(d);
  const Vector3 up = transform()->up();
  return Vector2(up.x, up.y);
}

void bow::Shoot() {
  GameObject* tmpl = arrow.get();
  if (!tmpl) return;
  const Transform* from = shotPoint.get();
  const Vector3 at = from ? from->position() : transform()->position();
  const Quaternion rot = from ? from->rotation() : transform()->rotation();
  GameObject* shot = Instantiate(tmpl, at, rot);
  m_State->shots += 1;
  const Vector3 up = transform()->up();
  // The velocity follows the bow's own up axis, not shotPoint's rotation, which only orients the
  // copy.
  if (Rigidbody2D* rb = shot->GetComponent<Rigidbody2D>()) rb->setVelocity(Vector2(up.x, up.y) * launchForce);
}

// Start point plus launch velocity times t plus half gravity times t squared. At the defaults dot
// 2 has t = 0.1, so it lies 1.2 units along the aim plus 0.005 times gravity.
Vector2 bow::PointPosition(float t) const {
  const Transform* from = shotPoint.get();
  const Vector3 at = from ? from->position() : transform()->position();
  return Vector2(at.x, at.y) + AimDirection() * launchForce * t + 0.5f * Physics2D::gravity() * (t * t);
}
