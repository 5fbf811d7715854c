#pragma once
// Base of everything a generational handle can point at: game objects, components and data
// assets. Each live object owns one slot of the registry; destroying the object bumps the
// slot's generation, so every handle to it reads null from then on.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct ObjectId {
  uint32_t index = 0;       // 0 is never a live slot
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  bool valid() const { return index != 0; }
};

struct ObjectIdHash {
  size_t operator()(const ObjectId& id) const {
    // Both halves in 64 bits, then hashed to size_t: where size_t has 32 bits (WebAssembly,
    // 32-bit phones) a shift of it by 32 is undefined.
    return std::hash<uint64_t>{}((static_cast<uint64_t>(id.index) << 32) | id.generation);
  }
};

class Object {
 public:
  Object();
  // A copy is a new object with its own slot. While Instantiate copies a hierarchy the slot
  // is the one it reserved for this copy, so that handles can be redirected to it.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId id() const { return m_Id; }
  // Name shown in log lines and used by finds; a component answers its object's name.
  virtual const std::string& name() const;

  // Marks for destruction at the end of the frame (the destroy sweep). For a game object the
  // whole hierarchy goes; for a component only that component.
  static void Destroy(Object* obj);
  // Destroys at once. Only for the rare case that cannot wait for the end of the frame.
  static void DestroyImmediate(Object* obj);

 private:
  ObjectId m_Id;
};

// The slot table behind handles. Single-threaded (the frame thread).
class ObjectRegistry {
 public:
  static ObjectId Register(Object* obj);
  static void Unregister(ObjectId id);
  static Object* Resolve(ObjectId id);
  // Instantiate reserves slots for the copies before copying, so references can be mapped.
  static ObjectId Reserve();
  static void Bind(ObjectId reserved, Object* obj);
  static size_t liveCount();
  // Objects ever bound to a slot (made, copied or instantiated) since the program started;
  // never decreases. Tools compare it across a frame to see whether the frame made any.
  static uint64_t createdCount();
};

}  // namespace engine
