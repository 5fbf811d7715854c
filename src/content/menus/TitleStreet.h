#pragma once
// The alley behind the title's name: a stretch of the day street seen from above the road,
// its sun, sky light, sky dome and fog, built with the runner's street builder. Static (the
// camera does not move), without the sun's shadow map: the title is a menu, and keeps to a
// menu's share of the machine.

namespace engine {
class Camera;
}

class TitleStreet {
 public:
  // Builds the street, its light and its sky round `camera`, which it places.
  static void Build(engine::Camera* camera);
};
