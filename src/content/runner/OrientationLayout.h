#pragma once
// Puts a screen's groups where they fit the way the device is held: each entry has one
// placement for a portrait screen (taller than wide) and one for a landscape screen, and
// the behaviour applies the right one whenever the screen turns (and on its first frame).
// Transforms of the 3D scene (a camera framing the menu's model) can follow along too.
//
// Nothing is allocated after the first frame: the entries are set when the screen is built.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class OrientationLayout final : public engine::Behaviour {
  ENGINE_COMPONENT(OrientationLayout)
 public:
  // Where a rectangle goes: the usual anchor fields.
  struct Placement {
    engine::Vector2 anchor{0.5f, 0.5f};  // anchors and pivot together
    engine::Vector2 position{0, 0};
    engine::Vector2 size{100, 100};
  };
  struct Entry {
    engine::Handle<engine::RectTransform> rect;
    Placement portrait, landscape;
  };
  struct Spot {
    engine::Handle<engine::Transform> transform;
    engine::Vector3 portrait{0.0f}, landscape{0.0f};            // local positions
    engine::Vector3 portraitEuler{0.0f}, landscapeEuler{0.0f};  // local turns, degrees
  };

  std::vector<Entry> entries;
  std::vector<Spot> spots;

  // Adds an entry and places it for the current screen at once.
  void Add(engine::RectTransform* rect, const Placement& portrait, const Placement& landscape);
  void AddSpot(const Spot& spot);

  static bool IsPortrait();
  // Places every entry for `portrait`.
  void Apply(bool portrait);

  void Update() override;

 private:
  engine::Fresh<int> m_Applied;  // 0 nothing yet, 1 portrait, 2 landscape
};
