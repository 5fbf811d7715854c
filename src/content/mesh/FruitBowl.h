#pragma once
// Keeps the slicing table going: `wholeFruit` whole fruits on it (one that is cut, or that
// falls off the table, is replaced: dropped onto a free spot `respawnDelay` seconds later),
// and keeps what piles up bounded. Whole fruit rolls only a little (its body has drag).
//
// Bounding the pile: every piece is an object of its own with a mesh, a convex volume and a
// body, and cutting pieces again makes more of them (each with three vertices per
// triangle), so the bowl counts the objects tagged "Slicable" that are not whole fruit, and
// their triangles, four times a second. Above `maxPieces` pieces or `maxTriangles`
// triangles it removes pieces until both are within bounds: first those that have fallen
// off the table (lowest first), then the oldest. It also counts the slices for the screen.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class FruitBowl final : public engine::Behaviour {
  ENGINE_COMPONENT(FruitBowl)
 public:
  struct Kind {
    std::string name;
    engine::MeshPtr mesh;
    engine::MaterialPtr material;
  };
  std::vector<Kind> kinds;
  // Where whole fruit lands: x and z within the half-size around the centre on the table top.
  engine::Vector3 areaCentre{0, 0.9f, 0};
  engine::Vector2 areaHalfSize{2, 1};
  float dropHeight = 0.7f;      // above the table top
  float spacing = 0.85f;        // least distance between whole fruits when dropped
  int wholeFruit = 5;
  float respawnDelay = 0.6f;    // seconds
  float fruitDrag = 0.4f, fruitAngularDrag = 3.0f;  // per second
  int maxPieces = 40;
  int maxTriangles = 30000;
  float scanInterval = 0.25f;   // seconds between counts
  engine::Handle<engine::Text> status;  // "Slices: N" (may be empty)

  void Start() override;
  void Update() override;

  // Drops one whole fruit of a random kind onto a free spot; returns it (null without kinds).
  engine::GameObject* Drop();
  // Counts the pile now and removes what is over the bounds.
  void Scan();

  int slices() const { return m_State->slices; }
  int pieceCount() const { return m_State->pieces; }
  int pieceTriangles() const { return m_State->triangles; }

 private:
  struct State {
    std::vector<engine::Handle<engine::GameObject>> whole;
    std::vector<engine::Handle<engine::GameObject>> order;  // pieces, oldest first
    std::vector<engine::GameObject*> found;
    float refill = 0;
    float scan = 0;
    int pieces = 0;
    int triangles = 0;
    int newPieces = 0;  // seen since the last slice was counted
    int slices = 0;
    int shownSlices = -1;
  };
  bool IsWhole(const engine::GameObject* go) const;
  engine::Fresh<State> m_State;
};
