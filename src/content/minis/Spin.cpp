/*
 * Scales the turn by frame time, so the speed does not depend on frame rate.
 */
#include "content/minis/Spin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Spin::Update() { transform()->Rotate({0, 0, degreesPerSecond * engine::Time::deltaTime()}, false); }
