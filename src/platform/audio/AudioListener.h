#pragma once
// Where the game is heard from, and the global controls of what is heard. Sounds are
// mixed without position (every source is heard as it is, whatever its place), so the
// listener component only marks the hearing object; the global pause and master volume are
// static and belong to the current engine.

#include "platform/core/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
  ENGINE_COMPONENT(AudioListener)
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& o) = default;

  // The global pause: while on, every source is frozen (position and delay kept), except
  // sources with ignoreListenerPause. Off in a new engine. Without an engine: false, and
  // setting logs an error.
  static bool pause();
  static void setPause(bool paused);
  static void setVolume(float v);
};

}  // namespace engine
