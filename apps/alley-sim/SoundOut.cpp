#include "SoundOut.h"

#include <cstdio>
#include <span>

#include "WavFile.h"
#include "platform/audio/AudioCapture.h"

using engine::AudioCapture;

namespace sim {

void StartSoundOut(float seconds) { AudioCapture::Start(seconds); }

bool FinishSoundOut(const std::string& path) {
  AudioCapture::Stop();
  const std::span<const float> sound = AudioCapture::samples();
  std::string error;
  if (!wav::Write(path, sound, 2, AudioCapture::sampleRate(), error)) {
    std::fprintf(stderr, "alley-sim: writing the sound %s failed: %s\n", path.c_str(), error.c_str());
    return false;
  }
  const wav::Levels l = wav::Measure(sound, 2, AudioCapture::sampleRate());
  std::fprintf(stderr, "alley-sim: %s: %.2f s of sound, peak %.1f dBFS, RMS %.1f dBFS, %ld samples clipped\n",
               path.c_str(), l.seconds, l.peakDb, l.rmsDb, l.clipped);
  return true;
}

}  // namespace sim
