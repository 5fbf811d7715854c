#pragma once
// A scene marker with no effect of its own.

#include "platform/core/Behaviour.h"

class playermove final : public engine::Behaviour {
  ENGINE_COMPONENT(playermove)
};
