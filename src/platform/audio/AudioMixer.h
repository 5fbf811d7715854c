#pragma once
// An audio mixer asset: a tree of groups under a root group named "Master", and exposed
// parameters — named decibel levels bound to groups, read and written by name by the game
// ("MasterVolume", "MusicVolume", "MasterSFXVolume" are made by content).
//
// Levels are decibels: gain = 10^(dB / 20); -80 dB and below is silence, +20 dB the
// maximum. An exposed parameter reads and writes the bound group's level; one without a
// group just keeps its value. ClearFloat returns a parameter to the value it had when
// exposed.
// Created with AudioMixer::Create (held by std::shared_ptr); group pointers handed out keep
// the mixer alive. Frame thread only: the AudioSystem carries levels to the audio thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/audio/AudioMixerGroup.h"

namespace engine {

namespace audio {
constexpr float kMinDecibels = -80.0f;
constexpr float kMaxDecibels = 20.0f;
// 10^(dB/20); exactly 0 at or below -80 dB.
float DecibelsToLinear(float db);
// 20 log10(gain); -80 for a gain of 0 or less.
float LinearToDecibels(float gain);
}  // namespace audio

class AudioMixer : public Asset, public std::enable_shared_from_this<AudioMixer> {
  struct Token {};

 public:
  AudioMixer(Token, std::string name);
  static std::shared_ptr<AudioMixer> Create(std::string name = "AudioMixer");

  // ---- groups ----
  AudioMixerGroupPtr masterGroup();
  // A new group under `parent` (the master group when null). A parent from another mixer is
  // refused (null, error line).
  AudioMixerGroupPtr AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  // Every group whose path contains `subPath` (case-sensitive), in tree order (depth first,
  // parents before children, children in creation order). An empty string matches all.
  std::vector<AudioMixerGroupPtr> FindMatchingGroups(std::string_view subPath);
  // The group with exactly this path ("Master/SFX") or, failing that, this name; null if none.
  AudioMixerGroupPtr FindGroup(std::string_view pathOrName);
  // Every group in tree order.
  const std::vector<AudioMixerGroup*>& groups() const { return m_Order; }
  // A shared pointer for a group of this mixer (null for a foreign or null group).
  AudioMixerGroupPtr Share(AudioMixerGroup* group);

  // ---- exposed parameters ----
  // Binds `name` to the level of `group` (or to a free value when group is null, starting
  // at `initialDb`). Re-exposing a name rebinds it. Returns false for an empty name or a
  // foreign group.
  bool ExposeParameter(std::string name, AudioMixerGroup* group, float initialDb = 0.0f);
  // False (and no change) when no parameter has this name or the value is not a number;
  // the value is clamped to [-80, 20] dB.
  bool SetFloat(std::string_view name, float valueDb);
  // False (value untouched) when no parameter has this name.
  bool GetFloat(std::string_view name, float& valueDb) const;
  bool ClearFloat(std::string_view name);
  bool HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

  // Bumped by every level change, so the AudioSystem re-sends gains only when needed.
  uint32_t version() const { return m_Version; }

 private:
  friend class AudioMixerGroup;
  struct Param {
    std::string name;
    AudioMixerGroup* group = nullptr;  // null: a free value
    float value = 0;                   // free value
    float authored = 0;                // value when exposed (ClearFloat)
  };
  const Param* FindParam(std::string_view name) const;
  Param* FindParam(std::string_view name);
  void RebuildOrder();
  void Collect(AudioMixerGroup* g);

  std::vector<std::unique_ptr<AudioMixerGroup>> m_Groups;  // [0] is the master group
  std::vector<AudioMixerGroup*> m_Order;
  std::vector<Param> m_Params;
  uint32_t m_Version = 1;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace engine
