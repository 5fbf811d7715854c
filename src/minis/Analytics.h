#pragma once
// The analytics SDK as the game sees it. This build sends nothing anywhere: the SDK only
// records that it was initialised, so the set-up step that starts it works and can be shown.
// The record is the engine's: a new engine starts with the SDK not initialised.

class Analytics {
 public:
  static bool isInitialized();
  // A second call changes nothing.
  static void Initialize();
};
