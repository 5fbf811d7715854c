#pragma once
// The analytics SDK as the game sees it. This build sends nothing anywhere: the SDK only
// records that it was initialised, so the set-up step that starts it works and can be shown.

class Analytics {
 public:
  static bool isInitialized();
  // A second call changes nothing.
  static void Initialize();
  // Back to the state before Initialize (a fresh process).
  static void Shutdown();
};
