#pragma once
// A scene load or unload waiting for the scene activation point at the end of a frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/SceneManager.h"

namespace engine {

struct SceneLoadRequest {
  enum class Kind { Load, Unload };
  Kind kind = Kind::Load;
  int buildIndex = -1;           // the scene to load
  std::string unloadName;        // the scene to unload
  LoadSceneMode mode = LoadSceneMode::Single;
  bool async = false;
  int32_t requestFrame = 0;      // frame in which it was asked for
  size_t prepared = 0;           // preparation steps run so far (asynchronous loads)
  std::shared_ptr<AsyncOperation> op;
};

}  // namespace engine
