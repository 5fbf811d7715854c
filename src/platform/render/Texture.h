#pragma once
// Short include for the texture type: the class lives in Texture2D.h.
#include "platform/render/Texture2D.h"
