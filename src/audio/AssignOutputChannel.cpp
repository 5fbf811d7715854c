/*
 * Does its work once, in Awake: it takes the source on its own object, asks the music player's
 * mixer for candidate groups and assigns the one whose name is equal.
 */
#include "audio/AssignOutputChannel.h"

#include "audio/MusicPlayer.h"
#include "platform/app/Debug.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

using namespace engine;

void AssignOutputChannel::Awake() {
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) {
    Debug::LogError("That object don't have any audio source, can't change it's output", gameObject());
    Destroy(this);
    return;
  }
  MusicPlayer* player = MusicPlayer::instance();
  AudioMixer* mixer = player ? player->mixer.get() : nullptr;
  if (!mixer) return;
  const std::vector<AudioMixerGroupPtr> groups = mixer->FindMatchingGroups(mixerGroup);
  if (groups.empty()) {
    Debug::LogError("Could not find any group called " + mixerGroup, this);
    return;
  }
  // The search can return groups that match only in part, so the name is compared again and the
  // first exact match wins.
  for (const AudioMixerGroupPtr& g : groups)
    if (g->name() == mixerGroup) {
      source->outputAudioMixerGroup = g;
      return;
    }
}
