/*
 * Lets SDL open one playback device and passes each of its buffer requests to a mix function.
 * Opening first rules out ALSA when there is no card or configuration for it, then starts the
 * audio subsystem, then opens the device paused. The fields the callback reads are therefore
 * filled in before SetPaused(false) lets it run on the audio thread.
 */
#include "platform/sdl/detail/SdlAudioDevice.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/Debug.h"

namespace engine {

namespace {

// True on a Linux desktop where ALSA has nothing to play on: no card listed and no ALSA
// configuration that could name a device without one.
bool AlsaUnusable() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::ifstream cards("/proc/asound/cards");
  std::stringstream text;
  // An unreadable card list leaves the text empty, which counts as no card, and the configuration
  // files then decide.
  if (cards) text << cards.rdbuf();
  if (SdlAudioDevice::ListsASoundCard(text.str())) return false;
  // With an error_code, exists returns false on an error instead of throwing.
  std::error_code ec;
  if (std::filesystem::exists("/etc/asound.conf", ec)) return false;
  if (const char* home = std::getenv("HOME"); home && std::filesystem::exists(std::filesystem::path(home) / ".asoundrc", ec))
    return false;
  return true;
#else
  return false;
#endif
}

}  // namespace

// Looks at the first non-space character of each line: " 0 [PCH" has a digit and counts, "--- no
// soundcards ---" does not.
bool SdlAudioDevice::ListsASoundCard(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    size_t i = start;
    while (i < end && text[i] == ' ') ++i;
    if (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) return true;
    start = end + 1;
  }
  return false;
}

// {"pulseaudio", "alsa", "disk"} without ALSA gives "pulseaudio". An empty result means SDL's own
// choice if alsaUsable is true, but nothing left to try if it is false.
std::string SdlAudioDevice::DriversToTry(const std::vector<std::string>& compiled, bool alsaUsable) {
  if (alsaUsable) return {};
  std::string list;
  for (const std::string& d : compiled) {
    // libsndio on Linux plays through ALSA as well, and says so as loudly.
    if (d == "alsa" || d == "sndio" || d == "disk" || d == "dummy") continue;
    if (!list.empty()) list += ',';
    list += d;
  }
  return list;
}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(MixFn mix, void* user, int wantedRate) {
  // Ends any earlier callback before m_Mix and m_User are replaced.
  Close();
  // Whether ALSA was left out: then every driver's failure means there is no sound at all.
  bool noCard = false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (!SDL_getenv("SDL_AUDIODRIVER") && AlsaUnusable()) {
      std::vector<std::string> compiled;
      for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) compiled.emplace_back(SDL_GetAudioDriver(i));
      const std::string list = DriversToTry(compiled, false);
      noCard = true;
      if (list.empty()) {
        Debug::Log("No sound card: the game runs silent.");
        return false;
      }
      // Must come before SDL_InitSubSystem, which is where SDL picks its driver.
      SDL_SetHint(SDL_HINT_AUDIODRIVER, list.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Debug::Log(noCard ? std::string("No sound card or sound server: the game runs silent.")
                        : std::string("No audio device (") + SDL_GetError() + "): the game runs silent.");
      return false;
    }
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
  // Only the rate may differ from the request; SDL converts format and channel count itself. The
  // mixer must use sampleRate(), not wantedRate.
  m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (m_Device == 0) {
    Debug::Log(noCard ? std::string("No sound card or sound server: the game runs silent.")
                      : std::string("No audio device (") + SDL_GetError() + "): the game runs silent.");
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
  // len is in bytes: 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
  const int frames = len / static_cast<int>(sizeof(float)) / channels;
  if (!d->m_Mix) {
    // SDL2 does not clear the buffer beforehand; zero bytes are silence in float samples.
    std::memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  d->m_Mix(d->m_User, out, frames, channels);
}

}  // namespace engine
