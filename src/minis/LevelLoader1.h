#pragma once
// The same switch through a loading screen as loadingbar, under the name some scenes bind.

#include "minis/loadingbar.h"

class LevelLoader1 final : public loadingbar {
  ENGINE_COMPONENT(LevelLoader1)
};
