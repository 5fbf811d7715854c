#include "audio/MusicPlayer.h"

#include <cmath>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"

using namespace engine;

Handle<MusicPlayer> MusicPlayer::s_Instance;

// ---- operations ----

AudioClipPtr MusicPlayer::GetStem(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= stems.size()) return nullptr;
  return stems[static_cast<size_t>(index)].clip;
}

void MusicPlayer::SetStem(int32_t index, AudioClipPtr clip) {
  if (index < 0 || static_cast<size_t>(index) >= stems.size()) {
    Debug::LogError("Trying to set an undefined stem", this);
    return;
  }
  stems[static_cast<size_t>(index)].clip = std::move(clip);
}

Task MusicPlayer::RestartAllStems() {
  Handle<MusicPlayer> self(this);
  // All in one frame: the mixer receives the frame's commands together, so every layer
  // starts on the same sample.
  for (Stem& stem : stems) {
    AudioSource* source = stem.source.get();
    if (!source) continue;
    source->Stop();
    source->clip = stem.clip;
    source->volume = 0.0f;
    source->Play();
  }
  co_await WaitForSeconds(k_StemStartDelay);
  MusicPlayer* me = self.get();
  if (!me) co_return;
  for (Stem& stem : me->stems)
    if (AudioSource* source = stem.source.get())
      source->volume = stem.startingSpeedRatio <= 0.0f ? me->maxVolume : 0.0f;
}

void MusicPlayer::UpdateVolumes(float currentSpeedRatio) {
  const float step = k_FadePerSecond * Time::deltaTime();
  for (Stem& stem : stems) {
    AudioSource* source = stem.source.get();
    if (!source) continue;
    const float target = stem.startingSpeedRatio <= currentSpeedRatio ? maxVolume : 0.0f;
    source->volume = math::MoveTowards(source->volume, target, step);
  }
}

bool MusicPlayer::SetMainTheme(const AudioClipPtr& theme) {
  // A screen without a theme of its own leaves the music as it is.
  if (!theme || GetStem(0) == theme || stems.empty()) return false;
  SetStem(0, theme);
  StartCoroutine(RestartAllStems());
  return true;
}

// ---- engine moments ----

void MusicPlayer::Awake() {
  if (MusicPlayer* live = s_Instance.get(); live && live != this) {
    Destroy(gameObject());
    return;
  }
  s_Instance = this;
  Application::SetTargetFrameRate(k_TargetFrameRate);
  AudioListener::setPause(false);
  DontDestroyOnLoad(gameObject());
}

void MusicPlayer::Start() {
  if (s_Instance.get() != this) return;  // a second copy, on its way out
  RestoreVolumes();
  StartCoroutine(RestartAllStems());
}

void MusicPlayer::OnDestroy() {
  if (s_Instance.get() == this) s_Instance = nullptr;
}

namespace {

bool SoundLevel(float db) {
  return std::isfinite(db) && db >= MusicPlayer::k_LowestSavedVolume && db <= MusicPlayer::k_HighestSavedVolume;
}

}  // namespace

void MusicPlayer::RestoreVolumes() {
  PlayerData::Create();
  PlayerData* player = PlayerData::instance();
  AudioMixer* m = mixer.get();
  if (!player || !m) return;
  struct Level {
    const char* parameter;
    float* saved;
  };
  const Level levels[3] = {{k_MasterVolumeName, &player->masterVolume},
                           {k_MusicVolumeName, &player->musicVolume},
                           {k_MasterSFXVolumeName, &player->masterSFXVolume}};

  if (player->masterVolume == PlayerData::k_UnsetVolume) {
    // First start: the mixer's own levels become the player's.
    for (const Level& l : levels) {
      float db = 0.0f;
      if (m->GetFloat(l.parameter, db)) *l.saved = db;
    }
    player->Save();
    return;
  }
  // A level that is not one (never set, not a number, beyond the settings' range) stays out
  // of the mixer, which keeps its own; the saved value is left for the player to change.
  for (const Level& l : levels) {
    if (SoundLevel(*l.saved)) {
      m->SetFloat(l.parameter, *l.saved);
      continue;
    }
    float kept = 0.0f;
    m->GetFloat(l.parameter, kept);
    Debug::LogWarning(std::string("The saved ") + l.parameter + " (" + std::to_string(*l.saved) +
                          " dB) is not a volume; the mixer keeps " + std::to_string(kept) + " dB.",
                      this);
  }
}
