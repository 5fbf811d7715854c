#pragma once
// Loads the scene "Replay" to check a recorded run headless: the replay at `path`, on the
// screen it was recorded on, one recorded frame per engine frame (the tests' frames are not
// the clock's).

#include <string>

#include "content/replay/ReplayScene.h"
#include "platform/scene/SceneManager.h"

namespace testing_support {

inline void LoadReplayForCheck(const std::string& path) {
  ReplayScene::Request request;
  request.path = path;
  request.followRecordedScreen = true;
  request.realTime = false;
  ReplayScene::SetRequest(request);
  engine::SceneManager::LoadScene(ReplayScene::kSceneName);
}

}  // namespace testing_support
