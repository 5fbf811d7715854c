/*
 * Hands its own scene index to the inherited LoadLevel once, at start.
 */
#include "minis/loadingbar1.h"

void loadingbar1::Start() { LoadLevel(sceneIndex); }
