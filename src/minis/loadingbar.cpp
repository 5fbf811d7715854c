#include "minis/loadingbar.h"

#include <algorithm>
#include <cstdio>

#include "platform/app/Debug.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

float loadingbar::BarValue(float progress) {
  if (!(progress > 0.0f)) return 0.0f;  // NaN too
  return std::min(progress / 0.9f, 1.0f);
}

void loadingbar::LoadLevel(int sceneIndex) {
  if (*m_Loading) return;
  StartCoroutine(LoadAsynchronously(sceneIndex));
}

Task loadingbar::LoadAsynchronously(int sceneIndex) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneIndex);
  if (!op) co_return;  // not in the build list: the loader has said so
  m_Loading = true;
  if (Text* t = sceneNameText.get()) t->text = SceneManager::CaptionOfBuildIndex(sceneIndex);
  if (GameObject* screen = loadingScreen.get()) screen->SetActive(true);
  co_await FollowProgress(std::move(op), slider);
  // Normally this behaviour has gone with its scene by now; a kept one may load again.
  m_Loading = false;
}

Task loadingbar::FollowProgress(std::shared_ptr<AsyncOperation> op, Handle<Slider> slider) {
  while (!op->isDone()) {
    const float p = BarValue(op->progress());
    char line[32];
    std::snprintf(line, sizeof line, "%g", static_cast<double>(p));
    Debug::Log(line);
    if (Slider* s = slider.get()) s->setValue(p);
    co_await NextFrame();
  }
}
