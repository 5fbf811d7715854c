#pragma once
// Whether a ray cast or an overlap query reports trigger volumes.

namespace engine {

enum class QueryTriggerInteraction {
  UseGlobal,  // the default: report triggers
  Ignore,     // never report triggers
  Collide,    // always report triggers
};

}  // namespace engine
