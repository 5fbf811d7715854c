#pragma once
// "RiverScene": a raft on an endless river. The raft is pushed downstream by a steady force
// (paddel) and steered sideways by a drag (dragobject) or the keys; water tiles (water) and
// meadow banks (ground) are laid ahead of it, and those far behind are taken away. The
// banks slowly change colour with the seasons (colorlerp), the sky turns (skyboxscript),
// the sun rises over the first ten seconds (lerp), the camera trails the raft (camera), a
// gull keeps its place over it (CameraController1) and the world bends away (WorldCurver).

class RiverScene {
 public:
  static constexpr const char* kSceneName = "RiverScene";
  static constexpr const char* kCaption = "Endless river";
  static constexpr float kTileLength = 30;     // world units
  static constexpr int kTilesAhead = 4;
  static constexpr float kRiverHalfWidth = 4;  // the raft stays within ±3
  static constexpr float kPush = 300;          // paddel's speed: 6 N a step on the 1 kg raft
  static constexpr float kDrag = 0.5f;         // with the push, a top speed of about 8.7 units/s

  static void Build();
};
