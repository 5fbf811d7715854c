#include "platform/audio/AudioClip.h"

#include <algorithm>

#include "platform/app/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency)
    : Asset(std::move(name)),
      m_Channels(std::clamp(channels, 1, 8)),
      m_Frequency(std::clamp(frequency, 1000, 192000)),
      m_Frames(std::max(0, lengthSamples)) {
  // The members already hold clamped values, so any difference from the arguments means something
  // was out of range.
  if (m_Channels != channels || m_Frequency != frequency || m_Frames != lengthSamples)
    Debug::LogWarning("AudioClip: channels, frequency or length out of range; clamped.", this);
  m_Data.assign(static_cast<size_t>(m_Frames) * static_cast<size_t>(m_Channels), 0.0f);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  return std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
  // Clamped as in the constructor, so the division uses the clip's real channel count and never
  // divides by zero.
  const int ch = std::clamp(channels, 1, 8);
  auto clip = Create(std::move(name), static_cast<int>(interleaved.size() / static_cast<size_t>(ch)),
                     channels, frequency);
  // Drops a partial last frame: 7 stereo floats make 3 frames, so 6 are kept.
  interleaved.resize(static_cast<size_t>(clip->m_Frames) * static_cast<size_t>(clip->m_Channels));
  clip->m_Data = std::move(interleaved);
  return clip;
}

bool AudioClip::SetData(std::span<const float> interleaved, int offsetSamples) {
  // An offset equal to m_Frames passes and copies nothing. Larger ones must stop here, or the
  // unsigned subtraction below would wrap.
  if (offsetSamples < 0 || offsetSamples > m_Frames) {
    Debug::LogError("AudioClip.SetData: offset " + std::to_string(offsetSamples) +
                        " is outside the clip.",
                    this);
    return false;
  }
  const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(m_Channels);
  const size_t room = m_Data.size() - start;
  if (interleaved.size() > room)
    Debug::LogWarning("AudioClip.SetData: data runs past the end of the clip; cut off.", this);
  const size_t n = std::min(room, interleaved.size());
  std::copy_n(interleaved.begin(), n, m_Data.begin() + static_cast<ptrdiff_t>(start));
  return true;
}

}  // namespace engine
