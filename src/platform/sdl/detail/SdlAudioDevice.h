#pragma once
// The SDL audio device. Its callback runs on SDL's audio thread and only calls the mix
// function it was given (the shared mixing engine), which must not block or allocate: the
// frame thread talks to the mixer through its lock-free command queue, never through a lock
// held here.
//
// No device (a CI machine, no sound server) is not an error for the game: Open logs one line
// and returns false, and the game runs on in silence. On a Linux desktop without a sound card
// ALSA is not tried (unless SDL_AUDIODRIVER names it or an ALSA configuration of the user's
// or the machine's is there): opening its default device there fills the terminal with
// ALSA's own error lines, which say no more than that one line.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/SdlAudioDevice.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SdlAudioDevice {
 public:
  // Fills `frames` interleaved frames of `channels` float samples in [-1, 1] at the device
  // rate. Called on the audio thread.
  using MixFn = void (*)(void* user, float* out, int frames, int channels);

  SdlAudioDevice() = default;
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the default output device (float32, stereo, 48 kHz asked, whatever rate the device
  // gives accepted), paused: SetPaused(false) starts the callbacks once the mixer knows the
  // rate. False, with a log line, when there is none.
  bool Open(MixFn mix, void* user, int wantedRate = 48000);
  void Close();
  bool isOpen() const { return m_Device != 0; }
  // Pauses the device thread (the game went to the background) or resumes it.
  void SetPaused(bool paused);

  int sampleRate() const { return m_Rate; }
  int channels() const { return m_Channels; }
  int bufferFrames() const { return m_Frames; }
  const std::string& driverName() const { return m_Driver; }

  // Whether the text of /proc/asound/cards lists a card (a line starting with its number).
  static bool ListsASoundCard(std::string_view procAsoundCards);
  // The audio drivers for SDL to try, as its SDL_AUDIODRIVER list, from the ones it was
  // built with (`compiled`, in its order): "" keeps SDL's own choice; without a usable ALSA
  // every driver but ALSA, sndio (which plays through ALSA on Linux) and the file and silent
  // ones ("disk", "dummy").
  static std::string DriversToTry(const std::vector<std::string>& compiled, bool alsaUsable);

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int len);
  SDL_AudioDeviceID m_Device = 0;
  MixFn m_Mix = nullptr;
  void* m_User = nullptr;
  int m_Rate = 0, m_Channels = 0, m_Frames = 0;
  std::string m_Driver;
};

}  // namespace engine
