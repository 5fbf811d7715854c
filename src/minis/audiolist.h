#pragma once
// Holds a list of sound clips for the scene; nothing reads it.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

class audiolist final : public engine::Behaviour {
  ENGINE_COMPONENT(audiolist)
 public:
  std::vector<engine::AudioClipPtr> list;
};
