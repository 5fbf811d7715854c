#pragma once
// "ChainScene": a bridge through the sky, laid once as a chain of ten pieces (tilesmanager:
// each piece starts where the last one's attach point is, rising to the right or falling to
// the left at random). The camera looks with the mouse or a finger and flies forward while
// any key or button is held (MouseLookSimple); flying off into the void brings it back to
// the start (ChainLeash). The frame-time display sits in the top-left corner (FPSDisplay).

class ChainScene {
 public:
  static constexpr const char* kSceneName = "ChainScene";
  static constexpr const char* kCaption = "Bridge in the sky";
  static constexpr float kPieceLength = 80;  // world units along z
  static constexpr const char* kTileTag = "Bridge";

  static void Build();
};
