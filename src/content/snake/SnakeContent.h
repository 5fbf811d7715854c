#pragma once
// What the snake scenes are made of, prepared while their loading screen shows: the floor's
// pattern, the head, body-part and food templates in the catalog, and the sounds. Each
// preparation step makes its part once (per process for pictures and sounds, per engine for
// templates) and costs next to nothing afterwards.
//
// Templates (keys): "SnakeHead" (the look of a head: eyes forward, no volume), "SnakeBone"
// and its colour variants "SnakeBoneOrange", "SnakeBoneBlue" (a body part tagged "Tail"
// with a static sphere volume, stored at the head's start point (0, 0.3, 0)), "SnakeFood"
// (an apple tagged "Food" with a trigger sphere, stored 0.3 above the ground).

#include <functional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

class SnakeContent {
 public:
  static constexpr const char* kHeadKey = "SnakeHead";
  static constexpr const char* kBoneKey = "SnakeBone";
  static constexpr const char* kBoneOrangeKey = "SnakeBoneOrange";
  static constexpr const char* kBoneBlueKey = "SnakeBoneBlue";
  static constexpr const char* kFoodKey = "SnakeFood";
  static constexpr float kHeight = 0.3f;         // centre height of heads, parts and food
  static constexpr float kPartRadius = 0.18f;    // the body parts' volumes
  static constexpr float kFoodRadius = 0.28f;

  // The preparation steps, in order, for a snake scene's build-list entry.
  static std::vector<std::function<void()>> Preparation();

  // Templates (prepared on demand when a step has not run).
  static engine::GameObject* Template(const char* key);
  // The grass: a two-tone checker picture; one repeat covers 2 x 2 world units.
  static engine::TexturePtr Grass();
  // A lit grass material for a floor of `size` world units across.
  static engine::MaterialPtr GrassFloor(float size);
  static engine::AudioClipPtr EatSound();
  static engine::AudioClipPtr DieSound();
  static engine::AudioClipPtr GameOverSound();

 private:
  static void RegisterHead();
  static void RegisterBones();
  static void RegisterFood();
};
