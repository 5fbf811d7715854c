#pragma once
// A cloud for a theme's sky: a row of `puffs` flattened spheres in one unlit colour, centred
// on the template's origin along x, registered in the catalog under its name.

#include "platform/core/GameObject.h"
#include "platform/render/Color.h"

class CloudTemplate {
 public:
  struct Look {
    engine::Color color;
    float spacing;   // world units between the puffs' centres
    float size;      // the smallest puff's width
    float sizeStep;  // puff i is size + sizeStep x ((i x sizeStride) mod 3) wide
    int sizeStride;
    float rise;      // every other puff sits this much higher
    float flatness;  // a puff's height over its width
  };

  static engine::GameObject* Register(const char* name, int puffs, const Look& look);
};
