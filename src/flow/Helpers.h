#pragma once
// Small helpers shared by the runner's screens.

namespace engine {
class GameObject;
}

class Helpers {
 public:
  // Moves every object at or under `root` that carries a renderer, inactive ones included,
  // to render layer `layer` (0..31). Objects without a renderer keep their layer. A null
  // root does nothing.
  static void SetRendererLayerRecursive(engine::GameObject* root, int layer);
};
