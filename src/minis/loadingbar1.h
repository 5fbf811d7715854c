#pragma once
// A loading screen that loads its own scene: before its first frame it starts the load of
// `sceneIndex` as loadingbar's LoadLevel does (LoadLevel may also be bound to buttons).

#include <cstdint>

#include "minis/loadingbar.h"

class loadingbar1 final : public loadingbar {
  ENGINE_COMPONENT(loadingbar1)
 public:
  int32_t sceneIndex = 0;  // build index, set with the scene

  void Start() override;
};
