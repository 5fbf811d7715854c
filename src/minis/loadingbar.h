#pragma once
// A switch through a loading screen: LoadLevel(build index) starts loading that scene in
// the background, shows `loadingScreen`, and fills `slider` with the load's progress each
// frame until the new scene replaces this one (the task then ends with the old scene).
//
// The loader's progress stops at 0.9 until the new scene is activated, so the bar shows
// progress / 0.9, clamped to 0..1: 0.45 is half a bar, 0.9 a full one. Each frame's bar
// value is also written to the log.
//
// One load at a time: LoadLevel while a load is under way is ignored (a menu button pressed
// twice loads once). A build index that does not exist is an error line; nothing is shown
// and nothing changes.

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/tasks/AsyncOperation.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class loadingbar : public engine::Behaviour {
  ENGINE_COMPONENT(loadingbar)
 public:
  engine::Handle<engine::GameObject> loadingScreen;  // hidden until a load starts; may be null
  engine::Handle<engine::Slider> slider;             // 0..1; may be null
  // Shows the caption of the scene being loaded when set; may be null.
  engine::Handle<engine::Text> sceneNameText;

  void LoadLevel(int sceneIndex);
  bool isLoading() const { return *m_Loading; }

  // The bar's value for a load's progress: progress / 0.9, clamped to 0..1.
  static float BarValue(float progress);
  // The per-frame part of a load: until `op` is done, writes the bar value of its progress
  // to the log and to `slider`, then waits a frame. Checks before the first write, so a
  // load that is already done never touches the bar.
  static engine::Task FollowProgress(std::shared_ptr<engine::AsyncOperation> op, engine::Handle<engine::Slider> slider);

 protected:
  engine::Task LoadAsynchronously(int sceneIndex);

 private:
  engine::Fresh<bool> m_Loading;
};
