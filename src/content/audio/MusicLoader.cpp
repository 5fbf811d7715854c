#include "content/audio/MusicLoader.h"

#include "audio/MusicPlayer.h"
#include "content/audio/GameMusic.h"
#include "content/audio/SoundBank.h"
#include "platform/core/GameObject.h"

using namespace engine;

void MusicLoader::Update() {
  // Without worker threads the sounds render here, one a frame.
  const bool rendering = SoundBank::RenderOneOnFrameThread();
  MusicPlayer* player = GetComponent<MusicPlayer>();
  if (!player) {
    setEnabled(false);
    return;
  }
  bool missing = false, filled = false;
  const int count = static_cast<int>(player->stems.size());
  for (int i = 1; i < count && i < GameMusic::kRunLayers; ++i) {
    if (player->GetStem(i)) continue;
    if (AudioClipPtr layer = GameMusic::RunLayerIfReady(i)) {
      player->SetStem(i, std::move(layer));
      filled = true;
    } else {
      missing = true;
    }
  }
  // A run that began before its layers were ready hears them from a restart, in step.
  if (filled && !missing && player->GetStem(0) && player->GetStem(0) == GameMusic::RunLayerIfReady(0))
    player->StartCoroutine(player->RestartAllStems());
  if (count > 0 && !player->GetStem(0)) {
    // Nothing has played yet: the menu's theme starts all the stems.
    if (AudioClipPtr theme = GameMusic::MenuThemeIfReady())
      player->SetMainTheme(theme);
    else
      missing = true;
  }
  if (!missing && !rendering) setEnabled(false);
}
