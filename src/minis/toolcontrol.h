#pragma once
// A scene marker with no effect of its own (the painting scene's tool panel carries it; the
// tool buttons do the work).

#include "platform/core/Behaviour.h"

class toolcontrol final : public engine::Behaviour {
  ENGINE_COMPONENT(toolcontrol)
};
