#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {
namespace {
Engine::TimeState& T() { return Engine::current().time(); }
}  // namespace

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime * (T().timeScale > 0 ? 1.0f : 0.0f) : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::setTimeScale(float s) { T().timeScale = s < 0 ? 0 : s; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(T().time) - Engine::current().levelLoadTime(); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
int32_t Time::frameCount() { return T().frameCount; }

}  // namespace engine
