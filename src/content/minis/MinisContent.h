#pragma once
// The templates the mini-scenes copy, registered in the catalog on first use (so entering a
// scene again makes none anew): the painting dots, the bow's arrow and path dot, the ground,
// water and bridge tiles, and the playground's pieces. Keys start with "Minis.".

#include "platform/core/GameObject.h"

class MinisContent {
 public:
  static constexpr const char* kDotTag = "Dot";

  static engine::GameObject* PaintDot();   // a coloured dot, tagged "Dot"
  static engine::GameObject* InkDot();     // the pen's small dark dot, tagged "Dot"
  static engine::GameObject* Arrow();      // Rigidbody2D, a collision volume at its head, arrow, Arrow3d
  static engine::GameObject* PathDot();    // one dot of the bow's path
  static engine::GameObject* WaveDot();

  // Finds a registered template, or makes it with `make` and registers it under `key`.
  static engine::GameObject* Template(const char* key, engine::GameObject* (*make)(const char* key));
};
