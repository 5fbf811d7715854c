#include "flow/Helpers.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

void Helpers::SetRendererLayerRecursive(engine::GameObject* root, int layer) {
  if (!root) return;
  std::vector<engine::Renderer*> renderers;
  root->GetComponentsInChildren<engine::Renderer>(renderers, true);
  for (engine::Renderer* r : renderers) r->gameObject()->setLayer(layer);
}
