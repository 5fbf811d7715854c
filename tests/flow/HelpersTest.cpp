// Moving a hierarchy's renderers to a render layer (the loadout puts its character preview
// on the "UI" layer).

#include <gtest/gtest.h>

#include "flow/Helpers.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Builds a small tree of objects with and without renderers, moves it to layer 5 in one call and
// checks that the layer changes on the objects that hold a renderer, from the root down, and
// nowhere else.
TEST(Helpers, SetRendererLayerRecursiveMovesEveryRendererInactiveOnesIncluded) {
  engine::Engine e;
  engine::GameObject* root = engine::GameObject::Create("Model");
  root->AddComponent<engine::MeshRenderer>();
  engine::GameObject* hidden = engine::GameObject::Create("Hat", root->transform());
  hidden->AddComponent<engine::MeshRenderer>();
  hidden->SetActive(false);
  // Sits below the inactive hat, so it is reached only if the walk continues through inactive
  // parents.
  engine::GameObject* deep = engine::GameObject::Create("Feather", hidden->transform());
  deep->AddComponent<engine::MeshRenderer>();
  engine::GameObject* bare = engine::GameObject::Create("Socket", root->transform());
  // Starts on 3 so that being left alone differs from being reset to 0.
  bare->setLayer(3);
  engine::GameObject* outside = engine::GameObject::Create("Other");
  outside->AddComponent<engine::MeshRenderer>();

  Helpers::SetRendererLayerRecursive(root, 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(hidden->layer(), 5);
  EXPECT_EQ(deep->layer(), 5);
  EXPECT_EQ(bare->layer(), 3) << "no renderer: left alone";
  EXPECT_EQ(outside->layer(), 0);
  Helpers::SetRendererLayerRecursive(nullptr, 5);  // nothing happens
}

}  // namespace
