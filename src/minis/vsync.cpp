/*
 * Applies the scene's two frame-rate settings once, at start.
 */
#include "minis/vsync.h"

#include "platform/app/Application.h"

void vsync::Start() {
  engine::Application::SetVSyncCount(0);
  engine::Application::SetTargetFrameRate(kTargetFrameRate);
}
