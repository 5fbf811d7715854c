#include "platform/sdl/detail/SdlAudioDevice.h"

#include <cstring>

#include "platform/app/Debug.h"

namespace engine {

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(MixFn mix, void* user, int wantedRate) {
  Close();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::Log(std::string("No audio device (") + SDL_GetError() + "): the game runs silent.");
    return false;
  }
  m_Mix = mix;
  m_User = user;
  SDL_AudioSpec want{};
  want.freq = wantedRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms at 48 kHz: small enough for hit sounds, safe on phones
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (m_Device == 0) {
    Debug::Log(std::string("No audio device (") + SDL_GetError() + "): the game runs silent.");
    return false;
  }
  m_Rate = have.freq;
  m_Channels = have.channels;
  m_Frames = have.samples;
  const char* driver = SDL_GetCurrentAudioDriver();
  m_Driver = driver ? driver : "?";
  Debug::Log("Audio: " + m_Driver + ", " + std::to_string(m_Rate) + " Hz, " +
             std::to_string(m_Channels) + " channels, " + std::to_string(m_Frames) + " frames a buffer");
  return true;
}

void SdlAudioDevice::Close() {
  if (m_Device) SDL_CloseAudioDevice(m_Device);  // waits for the callback to return
  m_Device = 0;
}

void SdlAudioDevice::SetPaused(bool paused) {
  if (m_Device) SDL_PauseAudioDevice(m_Device, paused ? 1 : 0);
}

void SDLCALL SdlAudioDevice::Callback(void* self, Uint8* stream, int len) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int channels = d->m_Channels > 0 ? d->m_Channels : 2;
  const int frames = len / static_cast<int>(sizeof(float)) / channels;
  if (!d->m_Mix) {
    std::memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  d->m_Mix(d->m_User, out, frames, channels);
}

}  // namespace engine
