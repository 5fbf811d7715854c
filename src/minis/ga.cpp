/*
 * Starts the analytics SDK once, when its object starts.
 */
#include "minis/ga.h"

#include "minis/Analytics.h"

void ga::Start() { Analytics::Initialize(); }
