#pragma once
// Whether a ray cast or an overlap query reports trigger volumes.

namespace engine {

enum class QueryTriggerInteraction {
  UseGlobal,  // follow Physics::queriesHitTriggers() (true unless content changes it)
  Ignore,     // never report triggers
  Collide,    // always report triggers
};

}  // namespace engine
