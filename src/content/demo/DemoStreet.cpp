/*
 * Scrolls the street's segments towards negative z, recycles the ones that have passed and bends
 * the world through a global shader vector. Both methods walk the same handles, and a fishbone
 * switched off elsewhere stays out of VisibleFishbones until Update wraps its segment.
 */
#include "content/demo/DemoStreet.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Shader.h"

using namespace engine;

namespace {
const int kCurvatureId = Shader::PropertyToID("_Curvature");
}

void DemoStreet::VisibleFishbones(std::vector<GameObject*>& out) const {
  out.clear();
  for (const auto& h : segments) {
    GameObject* seg = h.get();
    if (!seg) continue;
    Transform* t = seg->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* c = t->GetChild(i)->gameObject();
      if (c->activeSelf() && c->name() == "Fishbone") out.push_back(c);
    }
  }
}

void DemoStreet::Update() {
  const float step = speed * Time::deltaTime();
  distance += step;
  for (const auto& h : segments) {
    GameObject* seg = h.get();
    if (!seg) continue;
    Vector3 p = seg->transform()->position();
    p.z -= step;
    // The full street length (100) is added instead of setting a fixed place: z = -15.2 becomes
    // 84.8, so the overshoot is kept and the gaps between segments stay even.
    if (p.z < -kSegmentLength * 1.5f) {
      p.z += kSegmentLength * kSegments;
      Transform* t = seg->transform();
      for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(true);
    }
    seg->transform()->setPosition(p);
    // Fishbones spin about their vertical axis.
    Transform* t = seg->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      Transform* c = t->GetChild(i);
      if (c->gameObject()->name() == "Fishbone") c->Rotate({0, 180.0f * Time::deltaTime(), 0}, true);
    }
  }
  // The sway goes into a copy, since adding it to the member would pile up frame after frame.
  Vector4 c = curvature;
  c.x += sway * std::sin(static_cast<float>(Time::time()) * 0.4f);
  Shader::SetGlobalVector(kCurvatureId, c);
}
