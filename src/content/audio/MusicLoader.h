#pragma once
// Hands the music to the music player as its loops come out of the background renderer:
// each frame it puts every loop that has become ready into its empty stem, and when the
// main theme arrives while stem 0 is still empty it restarts the stems with it (so the
// menu's music starts a moment after the first frame instead of holding that frame back).
// Where there are no worker threads (a web page) it also renders the prepared sounds, one a
// frame (SoundBank::RenderOneOnFrameThread). It switches itself off once every stem has its
// loop and nothing is left to render. Lives beside the music player.

#include "platform/core/Behaviour.h"

class MusicLoader final : public engine::Behaviour {
  ENGINE_COMPONENT(MusicLoader)
 public:
  void Update() override;
};
