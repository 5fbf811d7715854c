/*
 * Keeps a Box2D world in line with the engine's bodies and volumes. A fixed step pushes moved
 * transforms in, advances Box2D, writes body poses back and then calls the contact callbacks from
 * a queue the listener filled with ids. A registered volume hangs either on a Rigidbody2D's body
 * or on a static body of its own, and moves between the two as bodies come and go. Queries sync
 * the transforms first, so they see moves made since the last step.
 */
#include "platform/physics2d/detail/Physics2DWorld.h"

// Sections: helpers, the contact listener, construction and settings, registration,
// shapes and mass, the step, delivery, queries.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/Debug.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine {

// ---- helpers ----

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D cannot cast an endless ray; this is far beyond any scene.
constexpr float kLongestRay = 1e5f;

// Turn about z (radians, counter-clockwise) of a rotation: where it sends the x axis.
float ZAngle(const Quaternion& q) {
  // A quarter turn about z sends the x axis to (0, 1), which gives pi/2. The result lies within
  // -pi to pi, so full turns are lost.
  const Vector3 x = q * Vector3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_staticBody;
}

// BuildFixtures stores this pointer in the fixture's user data.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

bool InMask(const Collider2D* c, int layerMask) {
  const int layer = c->gameObject()->layer();
  // The range test comes first because shifting by 32 or more is undefined; a layer outside 0..31
  // passes whatever the mask. Mask 5 has bits 0 and 2 set, so layer 2 passes and layer 1 does not.
  return layer < 0 || layer > 31 || (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}

// True when the object or one of its parents waits for the destroy sweep.
bool Doomed(const GameObject* go) {
  for (Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject()->isMarkedForDestroy()) return true;
  return false;
}

// The cast is unchecked: pass only ids taken from a Collider2D, as the event's a and b are.
Collider2D* ResolveCollider(ObjectId id) { return static_cast<Collider2D*>(ObjectRegistry::Resolve(id)); }

// A convex polygon Box2D accepts: enough area that welding close corners leaves a hull.
bool UsablePolygon(const b2Vec2* v, int n) {
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const b2Vec2& a = v[i];
    const b2Vec2& b = v[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  // The absolute value accepts both windings, since a negative scale on one axis reverses the
  // corners. With Box2D's usual slop of 0.005 the limit is 0.0001: a 0.1 by 0.1 square passes, a
  // 0.1 by 0.0005 strip does not.
  return std::fabs(area * 0.5f) > 4 * b2_linearSlop * b2_linearSlop;
}
}  // namespace

// ---- the contact listener ----

// Records contacts as they begin inside b2World::Step; nothing is delivered from here.
class Physics2DWorld::Listener final : public b2ContactListener {
 public:
  explicit Listener(std::vector<ContactEvent>& events) : m_Events(events) {}

  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const Collider2D* ca = ColliderOf(fa);
    const Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    ContactEvent e;
    // Ids are stored instead of pointers because a callback for an earlier event may destroy the
    // volume before this one is delivered.
    e.a = ca->id();
    e.b = cb->id();
    e.trigger = fa->IsSensor() || fb->IsSensor();
    // Read before Box2D solves the contact, so these are the speeds of the impact and not of the
    // rebound.
    const b2Vec2 va = fa->GetBody()->GetLinearVelocity();
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocity();
    e.velocityA = Vector2(va.x, va.y);
    e.velocityB = Vector2(vb.x, vb.y);
    // Box2D computes no contact points for sensors, so only solid contacts have a normal and
    // points to copy.
    if (!e.trigger) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.normal = Vector2(wm.normal.x, wm.normal.y);
      e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
      for (int i = 0; i < e.pointCount; ++i) e.points[i] = Vector2(wm.points[i].x, wm.points[i].y);
    }
    m_Events.push_back(e);
  }

 private:
  // Refers to the world's member vector itself. Deliver swaps the contents, not the object, so
  // later contacts still land in the right queue.
  std::vector<ContactEvent>& m_Events;
};

// ---- construction and settings ----

Physics2DWorld::Physics2DWorld()
    : m_World(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      m_Listener(std::make_unique<Listener>(m_Events)) {
  // Box2D keeps this as a raw pointer, so the listener has to live as long as steps are run.
  m_World->SetContactListener(m_Listener.get());
  m_Events.reserve(64);
  m_Delivering.reserve(64);
  m_Pieces.reserve(16);
}

Physics2DWorld::~Physics2DWorld() {
  // Components outlive the world only if they were never torn down; leave them unregistered.
  for (Rigidbody2D* rb : m_Bodies) {
    // With world cleared, the component's later OnDisable and destructor skip their removal calls,
    // which would otherwise reach a destroyed world. The Box2D bodies and fixtures themselves are
    // freed with m_World.
    rb->m_Run->world = nullptr;
    rb->m_Run->body = nullptr;
    rb->m_Run->index = -1;
    rb->m_Run->colliders.clear();
  }
  for (Collider2D* c : m_Colliders) {
    c->m_Run->world = nullptr;
    c->m_Run->body = nullptr;
    c->m_Run->rigidbody = nullptr;
    c->m_Run->fixtures.clear();
    c->m_Run->index = -1;
  }
  // Released explicitly, so the Box2D world goes before the listener it points to, whatever the
  // order of the members.
  m_World.reset();
}

Vector2 Physics2DWorld::gravity() const {
  const b2Vec2 g = m_World->GetGravity();
  return {g.x, g.y};
}

void Physics2DWorld::setGravity(const Vector2& g) {
  m_World->SetGravity(b2Vec2(g.x, g.y));
  // Box2D does not apply gravity to sleeping bodies; without this a resting body would ignore the
  // change.
  for (Rigidbody2D* rb : m_Bodies) rb->m_Run->body->SetAwake(true);
}

// ---- registration ----

void Physics2DWorld::AddBody(Rigidbody2D* rb) {
  if (rb->m_Run->world) return;
  Transform* t = rb->transform();
  const Vector3 p = t->position();
  b2BodyDef def;
  def.type = ToBox2D(rb->m_Type);
  def.position.Set(p.x, p.y);
  def.angle = ZAngle(t->rotation());
  def.linearVelocity.Set(rb->m_Velocity.x, rb->m_Velocity.y);
  def.angularVelocity = rb->m_AngularVelocity * math::kDeg2Rad;
  def.gravityScale = rb->m_GravityScale;
  def.linearDamping = rb->m_Drag;
  def.angularDamping = rb->m_AngularDrag;
  def.fixedRotation = rb->m_FreezeRotation;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->m_Run->body = m_World->CreateBody(&def);
  // Must be set before the volumes are looked at below, because FindBodyFor accepts only bodies
  // registered with this world.
  rb->m_Run->world = this;
  rb->m_Run->index = static_cast<int32_t>(m_Bodies.size());
  // The body was just created at this pose, so the next sync need not push it again.
  rb->m_Run->seenChange = t->changeCount();
  m_Bodies.push_back(rb);

  // Volumes at or below it that are live now move over from their own static bodies (or a
  // body further up).
  m_ColliderScratch.clear();
  rb->gameObject()->GetComponentsInChildren<Collider2D>(m_ColliderScratch);
  for (Collider2D* c : m_ColliderScratch) {
    // Skips volumes that are not live, already hang on this body, or have a nearer registered body
    // between them and this one.
    if (!c->m_Run->world || c->m_Run->rigidbody == rb || FindBodyFor(c) != rb) continue;
    Detach(c);
    Attach(c);
  }
  m_ColliderScratch.clear();
  // Attach already does this for each volume that moved over, but a body without volumes gets its
  // mass here.
  ApplyMass(rb);
  if (rb->m_Run->pendingForce != Vector2(0, 0)) {
    rb->m_Run->body->ApplyForceToCenter(b2Vec2(rb->m_Run->pendingForce.x, rb->m_Run->pendingForce.y), true);
    // Cleared so that a body disabled and enabled again does not receive the same force twice.
    rb->m_Run->pendingForce = Vector2(0, 0);
  }
}

void Physics2DWorld::RemoveBody(Rigidbody2D* rb) {
  if (rb->m_Run->world != this) return;
  // Keep the motion, so a body enabled again goes on as it was.
  rb->RecordMotion();
  std::vector<Collider2D*> attached;
  // Taking the list out leaves the body with none, while the local copy remembers which volumes
  // need a new home.
  attached.swap(rb->m_Run->colliders);
  for (Collider2D* c : attached) {
    // Fixtures go before the body: DestroyBody would free them too and leave the stored fixture
    // pointers dangling.
    DestroyFixtures(c);
    c->m_Run->rigidbody = nullptr;
    c->m_Run->body = nullptr;
  }
  m_World->DestroyBody(rb->m_Run->body);
  rb->m_Run->body = nullptr;
  // The last body fills the gap, so nothing else shifts: removing slot 1 of 4 moves slot 3 to 1.
  // If the removed body is itself the last, it is written onto itself and popped, which is why its
  // index is reset afterwards.
  Rigidbody2D* last = m_Bodies.back();
  m_Bodies[static_cast<size_t>(rb->m_Run->index)] = last;
  last->m_Run->index = rb->m_Run->index;
  m_Bodies.pop_back();
  rb->m_Run->index = -1;
  // Has to be null before the volumes attach again, or FindBodyFor would pick this body once more.
  rb->m_Run->world = nullptr;
  // The volumes stay live: they find another body above, or become static.
  for (Collider2D* c : attached)
    if (c->m_Run->world == this) Attach(c);
}

void Physics2DWorld::AddCollider(Collider2D* c) {
  if (c->m_Run->world) return;
  c->m_Run->world = this;
  c->m_Run->index = static_cast<int32_t>(m_Colliders.size());
  m_Colliders.push_back(c);
  Attach(c);
}

void Physics2DWorld::RemoveCollider(Collider2D* c) {
  if (c->m_Run->world != this) return;
  // Runs while the volume is still registered, since it needs the body pointers to free the
  // fixtures and to correct the mass of the body left behind.
  Detach(c);
  // Same swap with the last entry as in RemoveBody, so the order of the list is not stable.
  Collider2D* last = m_Colliders.back();
  m_Colliders[static_cast<size_t>(c->m_Run->index)] = last;
  last->m_Run->index = c->m_Run->index;
  m_Colliders.pop_back();
  c->m_Run->index = -1;
  c->m_Run->world = nullptr;
}

void Physics2DWorld::RebuildCollider(Collider2D* c) {
  if (c->m_Run->world != this || !c->m_Run->body) return;
  DestroyFixtures(c);
  BuildFixtures(c);
  // Creating or destroying fixtures makes Box2D recompute the mass from area, so the configured
  // mass has to be put back.
  if (c->m_Run->rigidbody) ApplyMass(c->m_Run->rigidbody);
}

Rigidbody2D* Physics2DWorld::FindBodyFor(const Collider2D* c) const {
  for (Transform* t = c->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (size_t i = 0; i < go->componentCount(); ++i) {
      auto* rb = dynamic_cast<Rigidbody2D*>(go->componentAt(i));
      // A body that is disabled or not yet registered is passed over, and the walk goes on to the
      // parents.
      if (rb && rb->m_Run->world == this) return rb;
    }
  }
  return nullptr;
}

void Physics2DWorld::Attach(Collider2D* c) {
  // Expects a volume with no body or fixtures, as after Detach. The body pointer and ownBody are
  // set before BuildFixtures in both branches, because it reads them to place the shapes.
  if (Rigidbody2D* rb = FindBodyFor(c)) {
    c->m_Run->rigidbody = rb;
    c->m_Run->body = rb->m_Run->body;
    c->m_Run->ownBody = false;
    rb->m_Run->colliders.push_back(c);
    BuildFixtures(c);
    ApplyMass(rb);
    return;
  }
  Transform* t = c->transform();
  const Vector3 p = t->position();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(p.x, p.y);
  def.angle = ZAngle(t->rotation());
  c->m_Run->body = m_World->CreateBody(&def);
  c->m_Run->ownBody = true;
  c->m_Run->rigidbody = nullptr;
  // Tracked for volumes with their own body; attached ones follow the change count of their
  // rigidbody.
  c->m_Run->seenChange = t->changeCount();
  BuildFixtures(c);
}

void Physics2DWorld::Detach(Collider2D* c) {
  DestroyFixtures(c);
  // A static body made for this volume is destroyed with it. A shared body stays and drops the
  // volume from its list; its total mass remains the same, but the centre and inertia follow the
  // remaining volumes.
  if (c->m_Run->ownBody && c->m_Run->body) {
    m_World->DestroyBody(c->m_Run->body);
  } else if (Rigidbody2D* rb = c->m_Run->rigidbody) {
    auto& list = rb->m_Run->colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    ApplyMass(rb);
  }
  c->m_Run->body = nullptr;
  c->m_Run->rigidbody = nullptr;
  c->m_Run->ownBody = false;
}

// ---- shapes and mass ----

void Physics2DWorld::BuildFixtures(Collider2D* c) {
  // The piece list is a reused buffer, so it must be emptied before BuildPieces appends to it.
  m_Pieces.clear();
  c->BuildPieces(m_Pieces);
  Transform* t = c->transform();
  const Vector3 ls = t->lossyScale();
  const Vector2 scale(ls.x, ls.y);
  // Remembered so that SyncTransforms can tell a change of scale, which needs new fixtures, from a
  // plain move.
  c->m_Run->builtScale = scale;
  const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));

  // Where the volume's own frame sits in its body's frame (identity for its own body).
  b2Transform rel;
  rel.SetIdentity();
  if (!c->m_Run->ownBody) {
    const Vector3 p = t->position();
    const b2Transform& bx = c->m_Run->body->GetTransform();
    const b2Vec2 world(p.x, p.y);
    // The offset is turned into the body's axes: with a body at (5, 0) turned 90 degrees and the
    // volume at (5, 2), the world offset (0, 2) becomes (2, 0).
    rel.p = b2MulT(bx.q, world - bx.p);
    rel.q.Set(ZAngle(t->rotation()) - bx.q.GetAngle());
  }

  b2FixtureDef fd;
  fd.isSensor = c->m_IsTrigger;
  fd.friction = c->m_Friction;
  fd.restitution = c->m_Bounciness;
  // At density 1 the mass Box2D computes equals the area, which ApplyMass then scales to the set
  // mass.
  fd.density = 1;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  for (const Collider2D::Piece& piece : m_Pieces) {
    if (piece.circle) {
      b2CircleShape s;
      s.m_p = b2Mul(rel, b2Vec2(piece.center.x * scale.x, piece.center.y * scale.y));
      s.m_radius = piece.radius * radiusScale;
      if (s.m_radius < b2_linearSlop) continue;
      // CreateFixture clones the shape, so pointing at a local is enough for the duration of the
      // call.
      fd.shape = &s;
      c->m_Run->fixtures.push_back(c->m_Run->body->CreateFixture(&fd));
    } else {
      b2Vec2 v[Collider2D::Piece::kMaxVertices];
      for (int i = 0; i < piece.count; ++i)
        v[i] = b2Mul(rel, b2Vec2(piece.vertices[i].x * scale.x, piece.vertices[i].y * scale.y));
      // Tested after scaling, so a flattened or tiny piece is left out while the other pieces of
      // the volume are still built.
      if (!UsablePolygon(v, piece.count)) continue;
      b2PolygonShape s;
      // Set works out the convex hull itself, so corners reversed by a mirroring scale are
      // accepted.
      s.Set(v, piece.count);
      fd.shape = &s;
      c->m_Run->fixtures.push_back(c->m_Run->body->CreateFixture(&fd));
    }
  }
  if (c->m_Run->fixtures.empty())
    Debug::LogWarning("The 2D collision volume of '" + c->name() +
                      "' has no area; it takes part in no contact or query.", c);
}

void Physics2DWorld::DestroyFixtures(Collider2D* c) {
  if (c->m_Run->body)
    for (b2Fixture* f : c->m_Run->fixtures) c->m_Run->body->DestroyFixture(f);
  // Cleared even when there is no body, so stale fixture pointers are not kept.
  c->m_Run->fixtures.clear();
}

void Physics2DWorld::ApplyMass(Rigidbody2D* rb) {
  b2Body* b = rb->m_Run->body;
  // In Box2D only dynamic bodies carry mass; a body switched to dynamic gets it through
  // ApplySettings.
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Box2D spreads mass by area at density 1; scale it to the body's total mass.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  if (md.mass > 0) {
    // The inertia scales with the mass: an area of 4 gives mass 4, so a set mass of 2 halves it.
    // Both Box2D calls measure it about the body's origin, so one factor is enough and the centre
    // stays.
    md.I *= rb->m_Mass / md.mass;
  } else {
    // With no mass to scale, the set mass sits at the origin; zero inertia means torque does not
    // turn the body.
    md.center.SetZero();
    md.I = 0;
  }
  md.mass = rb->m_Mass;
  b->SetMassData(&md);
}

void Physics2DWorld::ApplySettings(Rigidbody2D* rb) {
  b2Body* b = rb->m_Run->body;
  if (!b) return;
  b->SetType(ToBox2D(rb->m_Type));
  b->SetGravityScale(rb->m_GravityScale);
  b->SetLinearDamping(rb->m_Drag);
  b->SetAngularDamping(rb->m_AngularDrag);
  b->SetFixedRotation(rb->m_FreezeRotation);
  // Comes after SetType and SetFixedRotation, because both can make Box2D reset the mass from
  // area.
  ApplyMass(rb);
  b->SetAwake(true);
}

// ---- the step ----

void Physics2DWorld::PushPose(b2Body* body, Transform* t) {
  const Vector3 p = t->position();
  // This is a teleport: the pose changes at once and the velocity is left alone.
  body->SetTransform(b2Vec2(p.x, p.y), ZAngle(t->rotation()));
  if (body->GetType() != b2_staticBody) {
    body->SetAwake(true);
    return;
  }
  // Box2D only updates contacts of awake bodies: wake the bodies a moved static volume now
  // overlaps, or a resting body would never hear of a volume placed onto it.
  struct Wake final : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      // Waking dynamic bodies is enough, as contacts need at least one of them.
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } wake;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) m_World->QueryAABB(&wake, f->GetAABB(i));
}

void Physics2DWorld::SyncTransforms() {
  for (Rigidbody2D* rb : m_Bodies) {
    Transform* t = rb->transform();
    // Unmoved transforms are skipped, which also keeps their bodies from being woken and lets them
    // fall asleep.
    if (t->changeCount() == rb->m_Run->seenChange) continue;
    PushPose(rb->m_Run->body, t);
    rb->m_Run->seenChange = t->changeCount();
    // A new scale reshapes the volumes of the body.
    for (size_t i = 0; i < rb->m_Run->colliders.size(); ++i) {
      Collider2D* c = rb->m_Run->colliders[i];
      const Vector3 s = c->transform()->lossyScale();
      // The scale includes the parents' scales, so it is compared per volume and not once for the
      // body.
      if (Vector2(s.x, s.y) != c->m_Run->builtScale) RebuildCollider(c);
    }
  }
  for (Collider2D* c : m_Colliders) {
    // Volumes attached to a rigidbody were handled in the loop above.
    if (!c->m_Run->ownBody) continue;
    Transform* t = c->transform();
    if (t->changeCount() == c->m_Run->seenChange) continue;
    PushPose(c->m_Run->body, t);
    c->m_Run->seenChange = t->changeCount();
    const Vector3 s = t->lossyScale();
    if (Vector2(s.x, s.y) != c->m_Run->builtScale) RebuildCollider(c);
  }
}

void Physics2DWorld::WriteBack(Rigidbody2D* rb) {
  b2Body* b = rb->m_Run->body;
  // Done before the early return, so the stored motion is current even for a body that has just
  // fallen asleep.
  rb->RecordMotion();
  if (b->GetType() == b2_staticBody || !b->IsAwake()) return;
  Transform* t = rb->transform();
  const Vector3 p = t->position();
  const Quaternion r = t->rotation();
  const b2Vec2 bp = b->GetPosition();
  const float delta = b->GetAngle() - ZAngle(r);
  // Box2D's angle keeps counting past full turns while ZAngle does not. A body at 370 degrees and
  // a transform at 10 differ by 360, which reduces to 0 and causes no turn.
  const float turn = std::remainder(delta, 2 * math::kPi);
  if (bp.x == p.x && bp.y == p.y && std::fabs(turn) < 1e-7f) return;
  // Only the x/y position and the turn about z come from the body; z and any tilt stay.
  const Quaternion nr = std::fabs(turn) < 1e-7f ? r : glm::angleAxis(turn, Vector3(0, 0, 1)) * r;
  t->SetPositionAndRotation(Vector3(bp.x, bp.y, p.z), nr);
  // Marks the change as the body's own. Otherwise the next sync would push the pose straight back
  // and wake the body each step.
  rb->m_Run->seenChange = t->changeCount();
}

void Physics2DWorld::FixedStep(float dt) {
  SyncTransforms();
  m_World->Step(dt, kVelocityIterations, kPositionIterations);
  // Poses are written for the whole world before the first callback, so callbacks see transforms
  // as they stand after the step.
  for (Rigidbody2D* rb : m_Bodies) WriteBack(rb);
  Deliver();
}

// ---- delivery ----

bool Physics2DWorld::Deliverable(const ContactEvent& e) const {
  // Both volumes still exist: what a moment of the delivery switched off or marked for
  // destruction still takes part in the contact that already happened.
  return ResolveCollider(e.a) && ResolveCollider(e.b);
}

namespace {
// Calls `send` on each live behaviour of `go` while the contact is still deliverable.
template <class Live, class Send>
void SendTo(GameObject* go, Live&& live, Send&& send) {
  // The count is read anew each round, because a callback may add or remove components.
  for (size_t i = 0; i < go->componentCount(); ++i) {
    // Once a callback has destroyed either volume, the remaining behaviours are not called for
    // this contact.
    if (!live()) return;
    Component* comp = go->componentAt(i);
    // The check is what makes the static_cast below valid.
    if (!comp->isBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(comp);
    if (b->isActiveAndEnabled()) send(b);
  }
}
}  // namespace

void Physics2DWorld::Deliver() {
  if (m_Events.empty()) return;
  // Swapping empties the queue before callbacks run, so contacts recorded meanwhile do not alter
  // the list being walked. Both vectors keep their capacity for later steps.
  m_Delivering.swap(m_Events);
  for (const ContactEvent& e : m_Delivering) {
    {
      const Collider2D* a = ResolveCollider(e.a);
      const Collider2D* b = ResolveCollider(e.b);
      // Asked once per event: a volume switched off by an earlier event's callback cancels this
      // one. After this point live() only requires that both volumes still exist, so the second
      // side is told even if the first disables something.
      if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
      if (Doomed(a->gameObject()) || Doomed(b->gameObject())) continue;
    }
    auto live = [&] { return Deliverable(e); };
    // Each side in turn: the volume's object, then its body's object when that is another.
    for (int side = 0; side < 2 && live(); ++side) {
      const ObjectId selfId = side == 0 ? e.a : e.b;
      const ObjectId otherId = side == 0 ? e.b : e.a;
      Collider2D* self = ResolveCollider(selfId);
      // The volume cannot be null here, since the loop condition has just resolved both ids.
      GameObject* receivers[2] = {self->gameObject(), nullptr};
      if (self->m_Run->rigidbody && self->m_Run->rigidbody->gameObject() != receivers[0])
        receivers[1] = self->m_Run->rigidbody->gameObject();
      // Ids again, because callbacks on the volume's object may destroy the body's object before
      // its turn.
      const ObjectId receiverIds[2] = {receivers[0]->id(), receivers[1] ? receivers[1]->id() : ObjectId{}};
      for (int r = 0; r < 2 && live(); ++r) {
        auto* go = static_cast<GameObject*>(ObjectRegistry::Resolve(receiverIds[r]));
        if (!go) continue;
        if (e.trigger) {
          SendTo(go, live, [&](Behaviour* b) { b->OnTriggerEnter2D(ResolveCollider(otherId)); });
        } else {
          SendTo(go, live, [&](Behaviour* b) {
            // Built anew for each behaviour, because the previous one may have changed which body
            // a volume hangs on.
            Collision2D col;
            col.collider = ResolveCollider(otherId);
            col.otherCollider = ResolveCollider(selfId);
            col.rigidbody = col.collider->attachedRigidbody();
            col.otherRigidbody = col.otherCollider->attachedRigidbody();
            // Other minus receiver: with a at rest and b moving at (-3, 0), a receives (-3, 0) and
            // b receives (3, 0).
            col.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            col.contactCount = e.pointCount;
            // Box2D's normal points from A to B. The receiver expects it to point from the other
            // volume toward itself, so it is flipped for side a.
            const Vector2 n = side == 0 ? -e.normal : e.normal;
            for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], n};
            b->OnCollisionEnter2D(col);
          });
        }
      }
    }
  }
  m_Delivering.clear();
}

// ---- queries ----

Collider2D* Physics2DWorld::OverlapPoint(const Vector2& point, int layerMask) {
  SyncTransforms();
  struct Query final : b2QueryCallback {
    b2Vec2 p;
    int mask;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      // The tree reports fixtures by their enclosing boxes, so the exact shape is tested last.
      // Returning true continues the search.
      if (!c || !InMask(c, mask) || !f->TestPoint(p)) return true;
      found = c;
      // Stops at the first match; where volumes overlap, which one is found depends on the tree's
      // order.
      return false;
    }
  } q;
  q.p = b2Vec2(point.x, point.y);
  q.mask = layerMask;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = q.p + b2Vec2(b2_epsilon, b2_epsilon);
  m_World->QueryAABB(&q, box);
  return q.found;
}

RaycastHit2D Physics2DWorld::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                     int layerMask) {
  RaycastHit2D hit;
  const float len = glm::length(direction);
  // The negated comparison sends negative and NaN distances to the point query as well.
  const bool pointQuery = !(distance > 0) || len < 1e-9f;
  // A ray that starts inside a volume hits it at once (Box2D's cast sees only entries).
  if (Collider2D* c = OverlapPoint(origin, layerMask)) {
    hit.collider = c;
    hit.point = origin;
    hit.normal = pointQuery ? Vector2(0, 0) : -direction / len;
    // Distance and fraction keep their default of 0, as the hit is at the origin.
    return hit;
  }
  // Past this line len is large enough to divide by.
  if (pointQuery) return hit;
  const Vector2 dir = direction / len;
  // The default distance is infinity, which would make the end point infinite or, on an axis with
  // direction 0, NaN.
  const float reach = std::min(distance, kLongestRay);
  struct Closest final : b2RayCastCallback {
    int mask;
    Collider2D* found = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !InMask(c, mask)) return -1;  // ignore this volume, go on
      found = c;
      point = p;
      normal = n;
      fraction = fr;
      return fr;  // clip the ray here: only nearer volumes are reported from now on
    }
  } cb;
  cb.mask = layerMask;
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2(origin.x + dir.x * reach, origin.y + dir.y * reach);
  // No sync is needed here, since OverlapPoint above has already done it.
  m_World->RayCast(&cb, p1, p2);
  if (!cb.found) return hit;
  hit.collider = cb.found;
  hit.point = Vector2(cb.point.x, cb.point.y);
  hit.normal = Vector2(cb.normal.x, cb.normal.y);
  hit.fraction = cb.fraction;
  // The fraction is of the clipped reach: a cast of 10 hit at 0.25 gives 2.5, and an endless cast
  // hit 50 units away has fraction 0.0005.
  hit.distance = cb.fraction * reach;
  return hit;
}

}  // namespace engine
