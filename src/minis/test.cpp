/*
 * Passes its size and full-screen flag on once, at start.
 */
#include "minis/test.h"

#include "platform/input/Input.h"

void test::Start() { engine::Screen::SetResolution(X, Y, fullscreen); }
