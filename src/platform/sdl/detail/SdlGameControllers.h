#pragma once
// Game controllers with hot-plug (SDL_GameController), and the accelerometer where SDL has
// one.
//
// Controllers: every connected controller is opened; its left stick feeds the "Horizontal"
// and "Vertical" axes (up is +1; a dead zone of 0.2 reads as 0), the d-pad feeds the same
// axes while the stick rests, and its buttons arrive as KeyCode::JoystickButton0..7 and
// JoystickDpad*. With several controllers, the one that moved last drives the axes. A
// controller unplugged while held releases what it held.
//
// Accelerometer: the first SDL sensor of type SDL_SENSOR_ACCEL, in units of g with the
// engine's sign convention (a phone lying flat, face up, reads (0, 0, -1)); without one,
// Input::acceleration stays (0, 0, 0).

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/SdlGameControllers.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <SDL.h>

#include <vector>

namespace engine {

class SdlGameControllers {
 public:
  static constexpr float kDeadZone = 0.2f;

  SdlGameControllers() = default;
  ~SdlGameControllers();
  SdlGameControllers(const SdlGameControllers&) = delete;
  SdlGameControllers& operator=(const SdlGameControllers&) = delete;

  // Opens what is connected now (SDL also sends CONTROLLERDEVICEADDED for those at start;
  // opening twice is harmless).
  void Open();
  void Close();
  // True when the event was a controller or sensor event.
  bool Handle(const SDL_Event& e);
  int connectedCount() const { return static_cast<int>(m_Pads.size()); }
  bool hasAccelerometer() const { return m_Accel != nullptr; }

  // Stick value with the dead zone applied and rescaled so that it starts at 0 past it.
  static float ApplyDeadZone(float v);

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    float stickX = 0, stickY = 0;
    bool up = false, down = false, left = false, right = false;
    unsigned heldButtons = 0;  // bit per SDL_GameControllerButton
  };
  void AddDevice(int deviceIndex);
  void RemoveDevice(SDL_JoystickID id);
  Pad* Find(SDL_JoystickID id);
  void FeedAxes(const Pad& p);
  std::vector<Pad> m_Pads;
  SDL_Sensor* m_Accel = nullptr;
};

}  // namespace engine
