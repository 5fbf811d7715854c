#pragma once
// A scene marker with no effect of its own.

#include "platform/core/Behaviour.h"

class enablecomcir final : public engine::Behaviour {
  ENGINE_COMPONENT(enablecomcir)
};
