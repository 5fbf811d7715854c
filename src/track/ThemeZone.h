#pragma once
// A stretch of a theme: how long the run stays in it and which segments it is built from.

#include <cstdint>
#include <vector>

#include "platform/assets/AssetReference.h"

struct ThemeZone {
  int32_t length = 0;  // world units the run stays in this zone before the next one starts
  std::vector<engine::AssetReference> prefabList;  // segment templates, picked at random
};
