#pragma once
// Sampled sound: interleaved float samples in [-1, 1], `channels` per frame, `frequency`
// frames per second. Content synthesises clips (Create, then SetData) or builds them from a
// sample vector.
//
// While a clip is playing the mixer reads its samples from the audio thread: change a
// clip's data only while it is not playing (the mixer keeps the clip alive itself, so
// dropping the last reference while it plays is safe).
//
// Held through std::shared_ptr (AudioClipPtr).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  AudioClip(std::string name, int lengthSamples, int channels, int frequency);

  // A silent clip of `lengthSamples` frames. Channels are clamped to 1..8, frequency to
  // 1000..192000 Hz and the length to >= 0, each with a warning.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                           int frequency);
  // A clip holding `interleaved` (its size is trimmed down to whole frames).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved,
                                                int channels, int frequency);

  int channels() const { return m_Channels; }
  int frequency() const { return m_Frequency; }
  // Frames (samples per channel).
  int samples() const { return m_Frames; }
  // Seconds.
  float length() const { return static_cast<float>(m_Frames) / static_cast<float>(m_Frequency); }

  // Writes interleaved data starting at frame `offsetSamples`; data past the end is cut off
  // (with a warning). Returns false and changes nothing for an offset out of range.
  bool SetData(std::span<const float> interleaved, int offsetSamples = 0);
  const std::vector<float>& data() const { return m_Data; }

 private:
  int m_Channels = 1;
  int m_Frequency = 44100;
  int m_Frames = 0;
  std::vector<float> m_Data;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
