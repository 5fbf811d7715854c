/*
 * Drops fruit, replaces what is lost and trims the pile of cut pieces. Update looks after the
 * whole fruit every frame and runs Scan at intervals for the pieces. The two share the list of
 * whole fruit: Drop enters each new fruit there, and Scan takes any tagged object that is not in
 * it for a piece.
 */
#include "content/mesh/FruitBowl.h"

#include <algorithm>
#include <string>

#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
constexpr const char* kSlicable = "Slicable";

// Three indices make a triangle; an object without a mesh counts as 0.
int TrianglesOf(const GameObject* go) {
  const MeshFilter* f = go->GetComponent<MeshFilter>();
  return f && f->sharedMesh ? f->sharedMesh->indexCount() / 3 : 0;
}

// Measures at the middle of the mesh, since an object's own position need not lie within its mesh.
// Without a mesh the position has to do.
float HeightOf(const GameObject* go) {
  const MeshFilter* f = go->GetComponent<MeshFilter>();
  if (!f || !f->sharedMesh) return go->transform()->position().y;
  return go->transform()->TransformPoint(f->sharedMesh->bounds().center).y;
}
}  // namespace

void FruitBowl::Start() {
  State& s = *m_State;
  s.found.reserve(256);
  s.order.reserve(256);
  // A negative count is raised to 0 first; cast to size_t it would ask for an enormous reserve.
  s.whole.reserve(static_cast<size_t>(std::max(wholeFruit, 0)));
  for (int i = 0; i < wholeFruit; ++i) Drop();
}

bool FruitBowl::IsWhole(const GameObject* go) const {
  for (const auto& h : m_State->whole)
    if (h.get() == go) return true;
  return false;
}

GameObject* FruitBowl::Drop() {
  if (kinds.empty()) return nullptr;
  State& s = *m_State;
  const Kind& kind = kinds[static_cast<size_t>(Random::Range(0, static_cast<int>(kinds.size())))];
  // A spot away from the whole fruit already there, when one is found in a few tries.
  Vector3 spot = areaCentre;
  // If all ten tries fail, the last spot is used although it is too close, so a crowded table
  // still gets its fruit.
  for (int attempt = 0; attempt < 10; ++attempt) {
    spot = areaCentre + Vector3(Random::Range(-areaHalfSize.x, areaHalfSize.x), 0,
                                Random::Range(-areaHalfSize.y, areaHalfSize.y));
    bool free = true;
    for (const auto& h : s.whole)
      if (GameObject* w = h.get()) {
        const Vector3 d = w->transform()->position() - spot;
        // Compares squares, which saves a root: 0.85 apart means 0.7225 here. Height is left out,
        // so fruit still falling keeps its spot too.
        if (d.x * d.x + d.z * d.z < spacing * spacing) free = false;
      }
    if (free) break;
  }
  GameObject* go = GameObject::Create(kind.name);
  go->setTag(kSlicable);
  go->transform()->setPosition(spot + Vector3(0, dropHeight, 0));
  go->transform()->setEulerAngles({0, Random::Range(0.0f, 360.0f), 0});
  go->AddComponent<MeshFilter>(kind.mesh);
  go->AddComponent<MeshRenderer>()->setSharedMaterial(kind.material);
  go->AddComponent<MeshCollider>(kind.mesh);
  Rigidbody* body = go->AddComponent<Rigidbody>();
  body->setDrag(fruitDrag);
  body->setAngularDrag(fruitAngularDrag);
  // Reuse a slot of a fruit that is gone, else add one.
  for (auto& h : s.whole)
    if (!h.get()) {
      // Reusing slots keeps the list from growing with every fruit that is ever cut.
      h = go;
      return go;
    }
  s.whole.push_back(go);
  return go;
}

void FruitBowl::Update() {
  State& s = *m_State;
  int alive = 0;
  for (auto& h : s.whole) {
    GameObject* go = h.get();
    if (go && HeightOf(go) < areaCentre.y - 0.3f) {  // off the table: gone, and replaced
      Object::Destroy(go);
      // Emptied at once, so the slot is free for Drop in this same frame.
      h.reset();
      go = nullptr;
    }
    // Fruit already marked for destruction no longer counts, even while its handle still finds it.
    alive += go != nullptr && !go->isMarkedForDestroy();
  }
  // One fruit is dropped per delay: with two missing, the second follows 0.6 s after the first.
  // The wait is set back to full whenever the table is complete.
  if (alive < wholeFruit) {
    s.refill -= Time::deltaTime();
    if (s.refill <= 0) {
      Drop();
      s.refill = respawnDelay;
    }
  } else {
    s.refill = respawnDelay;
  }
  s.scan -= Time::deltaTime();
  if (s.scan <= 0) {
    // Set afresh instead of added to, so a long frame does not lead to a burst of scans.
    s.scan = scanInterval;
    Scan();
  }
}

void FruitBowl::Scan() {
  State& s = *m_State;
  // Forget pieces that are gone; learn the new ones, in the order they are first seen.
  s.order.erase(std::remove_if(s.order.begin(), s.order.end(),
                               [](const Handle<GameObject>& h) {
                                 // Later loops use these handles without a null check, so dead
                                 // ones must go first.
                                 GameObject* g = h.get();
                                 return !g || g->isMarkedForDestroy();
                               }),
                s.order.end());
  s.found.clear();
  GameObject::FindGameObjectsWithTag(kSlicable, s.found);
  for (GameObject* go : s.found) {
    if (IsWhole(go)) continue;
    bool known = false;
    for (const auto& h : s.order)
      if (h.get() == go) {
        known = true;
        break;
      }
    if (!known) {
      s.order.push_back(go);
      ++s.newPieces;
    }
  }
  // Every cut leaves one object more than it took away.
  s.slices += s.newPieces / 2;
  // An odd piece is carried over to the next scan: five new ones make 2 slices and leave 1.
  s.newPieces %= 2;

  s.pieces = static_cast<int>(s.order.size());
  s.triangles = 0;
  for (const auto& h : s.order) s.triangles += TrianglesOf(h.get());
  const float tableTop = areaCentre.y;
  while (!s.order.empty() && (s.pieces > maxPieces || s.triangles > maxTriangles)) {
    // Off the table (lowest first), else the oldest.
    size_t victim = 0;
    // Only pieces more than 0.25 below the table top compete for lowest. If there are none,
    // `victim` stays 0, which is the oldest.
    float lowest = tableTop - 0.25f;
    for (size_t i = 0; i < s.order.size(); ++i) {
      const float y = HeightOf(s.order[i].get());
      if (y < lowest) {
        lowest = y;
        victim = i;
      }
    }
    GameObject* go = s.order[victim].get();
    // The totals are lowered by hand, so the loop can test the bounds again without a recount.
    s.triangles -= TrianglesOf(go);
    --s.pieces;
    Object::Destroy(go);
    s.order.erase(s.order.begin() + static_cast<std::ptrdiff_t>(victim));
  }
  Text* label = status.get();
  // Writes the text only when the number changes; the starting value of -1 makes sure "Slices: 0"
  // is shown.
  if (label && s.shownSlices != s.slices) {
    s.shownSlices = s.slices;
    label->text = "Slices: " + std::to_string(s.slices);
  }
}
