#include "content/mesh/BladeAim.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

using namespace engine;

void BladeAim::Start() {
  m_State->aim = transform()->position();
  m_State->lastPointer = Input::mousePosition();
}

void BladeAim::Update() {
  State& s = *m_State;
  // The pointer aims when it moves (or a finger is down); keys and sticks steer otherwise.
  const bool touching = Input::touchCount() > 0;
  const Vector2 pointer = touching ? Input::GetTouch(0).position : Input::mousePosition();
  if (pointer != s.lastPointer || (touching && Input::GetTouch(0).phase == TouchPhase::Began)) {
    s.lastPointer = pointer;
    if (Camera* cam = Camera::main()) {
      // What the pointer is over (a fruit, the table; the sword itself is on the layer rays
      // skip), else the point of the table's plane under it.
      const Ray ray = cam->ScreenPointToRay(pointer);
      RaycastHit hit;
      if (Physics::Raycast(ray.origin, ray.direction, hit, 100.0f) && hit.point.y > tableTop - 0.05f)
        // A fruit or piece under the pointer is aimed at through its middle.
        s.aim = hit.collider->gameObject()->CompareTag(slicableTag) ? hit.collider->bounds().center : hit.point;
      else if (ray.direction.y < -1e-4f)
        s.aim = ray.GetPoint((tableTop - ray.origin.y) / ray.direction.y);
    }
  }
  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  s.aim += Vector3(h, 0, v) * (keySpeed * Time::deltaTime());
  s.aim.x = std::clamp(s.aim.x, centre.x - halfSize.x, centre.x + halfSize.x);
  s.aim.z = std::clamp(s.aim.z, centre.y - halfSize.y, centre.y + halfSize.y);
  s.aim.y = tableTop;
  transform()->setPosition(s.aim);
}
