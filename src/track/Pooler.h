#pragma once
// The fishbone pool: inactive copies of one template, handed out and taken back so that
// fishbones are never made or destroyed one by one during a run. Last freed, first reused.
// The pool grows without bound when more copies are out than it holds.
//
// A plain class (not a behaviour). The run's pool sits in Coin::coinPool(); the track manager
// replaces it at every fresh run start. A replaced pool destroys the copies it still holds
// (copies that are out belong to their segments, which destroy them).

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class Pooler {
 public:
  // Makes `initialSize` copies of `original` (a template or a live object), deactivates each
  // and keeps it. A null original gives an empty pool whose Get answers null.
  Pooler(engine::GameObject* original, int32_t initialSize);
  ~Pooler();
  Pooler(const Pooler&) = delete;
  Pooler& operator=(const Pooler&) = delete;

  // Get at the world origin, unrotated.
  engine::GameObject* Get();
  // Pops a free copy (or makes a new one when none is free), activates it and puts it at
  // `pos`/`quat` in world space. Null only when the original is gone and no copy is free.
  engine::GameObject* Get(const engine::Vector3& pos, const engine::Quaternion& quat);
  // Detaches `obj` (keeping its world placement), deactivates it and keeps it for reuse.
  // Freeing an object twice without a Get in between is not checked. Null is ignored.
  void Free(engine::GameObject* obj);

  // Copies ready for reuse.
  size_t freeCount() const { return m_FreeInstances.size(); }

 private:
  engine::GameObject* MakeCopy() const;

  std::vector<engine::Handle<engine::GameObject>> m_FreeInstances;  // a stack: back is top
  engine::Handle<engine::GameObject> m_Original;
};
