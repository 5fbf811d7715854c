#pragma once
// A body that follows a head moved by something else, through breadcrumbs: the head's
// position is dropped as a new crumb each time it is `segmentSpacing` from the last one
// (the oldest crumb goes), and between drops every segment slides from its crumb towards
// the next one by the share of the spacing the head has covered, turning smoothly from the
// direction of one stretch of the path to the next. A head that has not moved since the
// last crumb leaves the body as it is.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class snake final : public engine::Behaviour {
  ENGINE_COMPONENT(snake)
 public:
  engine::Handle<engine::Transform> head;              // moved by something else
  std::vector<engine::Handle<engine::Transform>> segments;
  float segmentSpacing = 0.5f;                         // world units, > 0
  // Head first, then one crumb per segment (segments + 1 of them once started).
  engine::Fresh<std::vector<engine::Vector3>> breadcrumbs;

  void Start() override;
  void Update() override;
};
