#pragma once
// The terms notice over the title at every start until it is accepted: a short text, "Read
// the terms" (the game's web address), "Accept" and "Refuse and quit", on a canvas of its
// own above the title (kSortingOrder), covering it.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

class LicenceDisplayer;

class LicenceNotice {
 public:
  static constexpr int kSortingOrder = 70;
  static constexpr const char* kTermsAddress = "https://www.example.com/alley-runner/terms";

  // `blockWhileShown`: the title's own key handling, off while the notice shows.
  static LicenceDisplayer* Build(std::vector<engine::Handle<engine::Behaviour>> blockWhileShown);
};
