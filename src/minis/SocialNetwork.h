#pragma once
// The social-network SDK as the game sees it. This build talks to no network: the SDK is a
// local record of what the game asked of it (initialised or not, app activations reported),
// so the set-up step that drives it works and can be shown and checked. The record is the
// engine's: a new engine starts with the SDK not initialised and no activations.

class SocialNetwork {
 public:
  static bool IsInitialized();
  // Initialises the SDK (no callbacks); a second call changes nothing.
  static void Init();
  // Reports that the app was activated (opened or brought back); ignored before Init.
  static void ActivateApp();
  static int activationCount();
};
