#include "content/audio/GameAudio.h"

#include <algorithm>
#include <vector>

#include "audio/AssignOutputChannel.h"
#include "audio/ButtonClickSound.h"
#include "content/audio/GameMusic.h"
#include "content/audio/GameSounds.h"
#include "content/audio/MusicLoader.h"
#include "content/audio/SoundBank.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {

// Filled at the first call and kept for the life of the process, so preparing and polling work on
// the same list. Taking music[0] relies on GameMusic::All putting the menu theme first.
const std::vector<SoundRecipe*>& AllSounds() {
  static std::vector<SoundRecipe*> all;
  if (all.empty()) {
    const auto music = GameMusic::All();
    const auto effects = GameSounds::All();
    // The menu theme and the click first: the title needs them at once.
    all.push_back(music[0]);
    all.insert(all.end(), effects.begin(), effects.end());
    all.insert(all.end(), music.begin() + 1, music.end());
  }
  return all;
}

}  // namespace

// A false result leaves renderSeconds untouched, so callers must not read it then.
bool GameAudio::SoundsReady(double* renderSeconds) {
  const std::vector<SoundRecipe*>& all = AllSounds();
  if (!SoundBank::Ready(all)) return false;
  if (renderSeconds) {
    *renderSeconds = 0;
    for (const SoundRecipe* r : all) *renderSeconds += SoundBank::RenderSeconds(*r);
  }
  return true;
}

double GameAudio::FrameThreadSeconds() { return SoundBank::callerSeconds(); }

void GameAudio::PrepareSounds() {
  const std::vector<SoundRecipe*>& all = AllSounds();
  // One core stays with the frame thread; four workers are plenty for twenty-six sounds.
  // Where there are no threads (a web page) the sounds render on the frame thread, one a
  // frame (MusicLoader).
  SoundBank::PrepareInBackground(all, std::min(Application::workerThreads(), 4));
}

void GameAudio::WaitForSounds() { SoundBank::WaitFor(AllSounds()); }

AudioMixerPtr GameAudio::MakeMixer() {
  AudioMixerPtr mixer = AudioMixer::Create("GameMixer");
  AudioMixerGroup* master = mixer->masterGroup().get();
  AudioMixerGroupPtr music = mixer->AddGroup(kMusicGroup, master);
  AudioMixerGroupPtr effects = mixer->AddGroup(kEffectsGroup, master);
  for (const char* name : {kPlayerGroup, kTrackGroup, kUiGroup}) mixer->AddGroup(name, effects.get());
  mixer->ExposeParameter(MusicPlayer::k_MasterVolumeName, master);
  mixer->ExposeParameter(MusicPlayer::k_MusicVolumeName, music.get());
  mixer->ExposeParameter(MusicPlayer::k_MasterSFXVolumeName, effects.get());
  return mixer;
}

MusicPlayer* GameAudio::BuildMusicPlayer() {
  // A second copy would only destroy itself: skip making its stems and mixer.
  if (MusicPlayer* live = MusicPlayer::instance(); live && !live->gameObject()->isMarkedForDestroy()) return live;

  GameObject* go = GameObject::Create("MusicPlayer");
  MusicPlayer* player = go->AddComponent<MusicPlayer>();
  player->mixer = MakeMixer();
  player->maxVolume = kMusicVolume;
  AudioMixerGroupPtr musicGroup = player->mixer->FindGroup(kMusicGroup);
  bool loopsToCome = false;
  for (int i = 0; i < GameMusic::kRunLayers; ++i) {
    GameObject* stemObj = GameObject::Create(i == 0 ? "Theme" : "Layer", go->transform());
    AudioSource* source = stemObj->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->volume = 0.0f;
    source->outputAudioMixerGroup = musicGroup;
    MusicPlayer::Stem stem;
    stem.source = source;
    // Rendering in the background, the loops not rendered yet arrive later (MusicLoader);
    // without background rendering they are rendered now.
    if (!SoundBank::preparing())
      stem.clip = i == 0 ? GameMusic::MenuTheme() : GameMusic::RunLayer(i);
    else
      stem.clip = i == 0 ? GameMusic::MenuThemeIfReady() : GameMusic::RunLayerIfReady(i);
    loopsToCome = loopsToCome || !stem.clip;
    stem.startingSpeedRatio = i == 0 ? 0.0f : kLayerSpeedRatios[i - 1];
    player->stems.push_back(std::move(stem));
  }

  if (loopsToCome) go->AddComponent<MusicLoader>();

  AudioSource* clicks = go->AddComponent<AudioSource>();
  clicks->playOnAwake = false;
  clicks->outputAudioMixerGroup = player->mixer->FindGroup(kUiGroup);
  ButtonClickSound* click = go->AddComponent<ButtonClickSound>();
  click->clip = GameSounds::Click();
  return player;
}

void GameAudio::Route(GameObject* go, const char* group) {
  if (!go) return;
  go->AddComponent<AssignOutputChannel>()->mixerGroup = group;
}
