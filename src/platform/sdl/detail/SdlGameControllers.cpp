/*
 * Turns SDL controller and accelerometer events into keys, the "Horizontal" and "Vertical" axes
 * and an acceleration for Input. Each open controller has a Pad holding its last stick and D-pad
 * state, because an event reports one change while the axes need the whole state. Pads are found
 * by instance id, which stays fixed while a controller is connected.
 */
#include "platform/sdl/detail/SdlGameControllers.h"

#include <cmath>

#include "platform/app/Debug.h"
#include "platform/input/Input.h"
#include "platform/sdl/detail/SdlKeyMap.h"

namespace engine {

SdlGameControllers::~SdlGameControllers() { Close(); }

// Can be repeated: AddDevice ignores controllers already open, and an open accelerometer is kept.
// If one accelerometer fails to open, the next is tried.
void SdlGameControllers::Open() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) AddDevice(i);
  if (!m_Accel) {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
      if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
      m_Accel = SDL_SensorOpen(i);
      if (m_Accel) {
        Debug::Log(std::string("Accelerometer: ") + SDL_SensorGetName(m_Accel));
        break;
      }
    }
  }
}

void SdlGameControllers::Close() {
  for (Pad& p : m_Pads) SDL_GameControllerClose(p.controller);
  m_Pads.clear();
  if (m_Accel) SDL_SensorClose(m_Accel);
  m_Accel = nullptr;
}

// Rescales what lies beyond the dead zone so output starts from 0 without a jump: were kDeadZone
// 0.2, an input of 0.6 would give 0.4 / 0.8 = 0.5. The cap handles a raw -32768, which divided by
// 32767 is just past -1.
float SdlGameControllers::ApplyDeadZone(float v) {
  const float a = std::fabs(v);
  if (a <= kDeadZone) return 0.0f;
  const float scaled = (a - kDeadZone) / (1.0f - kDeadZone);
  return std::copysign(scaled > 1.0f ? 1.0f : scaled, v);
}

// The result points into m_Pads, so don't keep it across AddDevice or RemoveDevice.
SdlGameControllers::Pad* SdlGameControllers::Find(SDL_JoystickID id) {
  for (Pad& p : m_Pads)
    if (p.id == id) return &p;
  return nullptr;
}

void SdlGameControllers::AddDevice(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL also announces controllers that were present at startup, so Open may already have added
  // this one.
  if (Find(id)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Debug::LogWarning(std::string("Could not open a game controller: ") + SDL_GetError());
    return;
  }
  Pad p;
  p.controller = c;
  p.id = id;
  m_Pads.push_back(p);
  const char* name = SDL_GameControllerName(c);
  Debug::Log(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void SdlGameControllers::RemoveDevice(SDL_JoystickID id) {
  for (size_t i = 0; i < m_Pads.size(); ++i) {
    Pad& p = m_Pads[i];
    if (p.id != id) continue;
    // Releases every key this pad still holds, so none stays down once its controller is gone.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      if (p.heldButtons & (1u << b)) {
        const KeyCode k = SdlKeyMap::FromControllerButton(static_cast<Uint8>(b));
        if (k != KeyCode::None) Input::FeedKey(k, false);
      }
    Input::FeedAxis("Horizontal", 0);
    Input::FeedAxis("Vertical", 0);
    SDL_GameControllerClose(p.controller);
    // Erasing invalidates p, so the controller is closed first and the loop is left right after.
    m_Pads.erase(m_Pads.begin() + static_cast<std::ptrdiff_t>(i));
    Debug::Log("Game controller disconnected");
    return;
  }
}

void SdlGameControllers::FeedAxes(const Pad& p) {
  float x = p.stickX, y = p.stickY;
  // The D-pad counts only while the stick is at exact zero, which ApplyDeadZone returns for a
  // resting stick. Left and right held together cancel to 0.
  if (x == 0 && y == 0) {
    x = static_cast<float>(p.right) - static_cast<float>(p.left);
    y = static_cast<float>(p.up) - static_cast<float>(p.down);
  }
  Input::FeedAxis("Horizontal", x);
  Input::FeedAxis("Vertical", y);
}

bool SdlGameControllers::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; in the removed event it is an instance id.
      AddDevice(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemoveDevice(e.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = Find(e.caxis.which);
      if (!p) return true;
      const float v = ApplyDeadZone(static_cast<float>(e.caxis.value) / 32767.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        p->stickX = v;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        p->stickY = -v;  // SDL's y grows downwards
      } else {
        return true;
      }
      FeedAxes(*p);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* p = Find(e.cbutton.which);
      if (!p) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const Uint8 b = e.cbutton.button;
      // The bound keeps the shift valid, since shifting 1u by its full width or more is undefined.
      // RemoveDevice reads these bits.
      if (b < 32) p->heldButtons = down ? (p->heldButtons | (1u << b)) : (p->heldButtons & ~(1u << b));
      switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: p->up = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: p->down = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: p->left = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: p->right = down; break;
        default: break;
      }
      const KeyCode k = SdlKeyMap::FromControllerButton(b);
      if (k != KeyCode::None) Input::FeedKey(k, down);
      FeedAxes(*p);
      return true;
    }
    case SDL_SENSORUPDATE: {
      if (!m_Accel || e.sensor.which != SDL_SensorGetInstanceID(m_Accel)) return true;
      const float g = SDL_STANDARD_GRAVITY;
      // SDL reports m/s² and reads +g along the upward axis at rest. Dividing and negating gives
      // -1 there, a vector pointing along gravity.
      Input::FeedAcceleration({-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g});
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
