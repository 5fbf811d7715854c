// Copies: Fresh<T> itself, and every component kind copied by Instantiate with each authored
// value set away from its default (from a template and from a live object), and a copy
// starting its run-time state afresh where a component has one.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/PolygonCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

// ---- Fresh ----

namespace {
// The defaults are deliberately not zero: a copy that merely zeroed its value would give lane 0
// and timer 0, and only one that runs the initialisers gives 1 and 2.5.
struct Counters {
  int lane = 1;
  float timer = 2.5f;
  std::vector<int> seen;
};
}  // namespace

// Fresh<T> wraps a value that belongs to one object's run time. The test takes the same changed
// object through copy, assignment, move and reset, so the order matters: a must keep its changed
// values until the move.
TEST(Fresh, CopiesStartFreshMovesCarryTheValue) {
  Fresh<Counters> a;
  EXPECT_EQ(a->lane, 1);  // the default member initialisers apply
  a->lane = 3;
  a->timer = 0;
  a->seen = {4, 5};

  // The source holds lane 3, timer 0 and two entries, and the copy shows 1, 2.5 and none. The
  // source is left as it was, which the move further down relies on.
  Fresh<Counters> copy(a);
  EXPECT_EQ(copy->lane, 1);
  EXPECT_EQ(copy->timer, 2.5f);
  EXPECT_TRUE(copy->seen.empty());

  // The target is changed first so that three outcomes can be told apart: 7 would mean the
  // assignment did nothing, 3 that it carried the value over, and 1 that it reset the target.
  Fresh<Counters> assigned;
  assigned->lane = 7;
  assigned = a;  // assigning resets the target as a copy would
  EXPECT_EQ(assigned->lane, 1);

  // Moving keeps the value, so an owner that is itself moved does not lose its state. Nothing
  // reads a after this.
  Fresh<Counters> moved(std::move(a));
  EXPECT_EQ(moved->lane, 3);
  EXPECT_EQ(moved->seen, (std::vector<int>{4, 5}));

  // The object was just seen to hold 3 and {4, 5}, so the defaults found afterwards come from
  // reset itself.
  moved.reset();
  EXPECT_EQ(moved->lane, 1);
  EXPECT_TRUE(moved->seen.empty());

  int target = 9;
  // Types without initialisers start from their zero value, not from indeterminate memory: the
  // copy of a pointer is null, though the source points at target.
  Fresh<int*> pointer(&target);
  EXPECT_EQ(Fresh<int*>(pointer).get(), nullptr);
  Fresh<int> number(5);
  // 5 becomes 6, so number + 1 is 7 while number itself stays 6. The copy on the last line then
  // gives 0 from a source that is not 0.
  ++number;  // reads and writes as the value it holds
  EXPECT_EQ(number + 1, 7);
  EXPECT_EQ(Fresh<int>(number), 0);
}

// ---- component kinds ----

namespace {

// The target's object name, or "" for an empty handle: equal on a copy when the handle was
// redirected to the copy's own counterpart (or shared a target outside the copy).
template <class T>
std::string Named(const Handle<T>& h) {
  // Names are compared instead of handles because a redirected handle refers to another object
  // than the source's does, so comparing the targets would fail on a correct copy.
  return h ? h->gameObject()->name() : std::string();
}

// One component kind: `author` adds it to a template object with every authored value away
// from its default; `values` reads the authored values; `run` (optional) gives a live one
// run-time state; `fresh` (optional) checks that a copy of that live one started afresh.
struct Kind {
  // Shown through SCOPED_TRACE with each failure, so two rows for the same component type need
  // different names. The pointer is not owned; the rows pass string literals.
  const char* name;
  // Gives the baseline object that the authored one is compared with.
  std::function<void(GameObject*)> add;     // with its default values
  std::function<void(GameObject*)> author;  // added with every authored value set
  // With expectEqual true the two sets of values must match as a whole; with false each value must
  // differ from its counterpart.
  std::function<void(GameObject* a, GameObject* b, bool expectEqual)> compare;
  // This and fresh stay empty when a row does not supply them, so the caller has to test them
  // before the call.
  std::function<void(GameObject*)> run;
  std::function<void(GameObject*)> fresh;
};

// Asks nothing of V but operator==, and prints the position in the tuple, not the value. Positions
// count from 0.
template <class V>
void ExpectDiffers(const V& a, const V& b, size_t index) {
  EXPECT_FALSE(a == b) << "authored value #" << index << " is still its default";
}
// The fold over the comma operator runs the checks in tuple order. The expectations are not fatal,
// so one run reports all the values a row forgot to set.
template <size_t... I, class Tuple>
void ExpectEachDiffers(const Tuple& a, const Tuple& b, std::index_sequence<I...>) {
  (ExpectDiffers(std::get<I>(a), std::get<I>(b), I), ...);
}

// Builds a row from typed functions and hides T behind std::function, so kinds with different
// value tuples fit in one vector. The type of the tuple is deduced from what values returns and is
// known only inside the compare lambda.
template <class T, class Author, class Values>
Kind Of(const char* name, Author author, Values values, std::function<void(T&)> run = {},
        std::function<void(const T&)> fresh = {}) {
  Kind k;
  k.name = name;
  // Looks before adding, because an object already has a Transform and the Transform row must use
  // that one.
  k.add = [](GameObject* go) {
    if (!go->GetComponent<T>()) go->AddComponent<T>();
  };
  // The lambdas capture by copy since they outlive this call. The object is passed along with the
  // component so that a row can hang children under it.
  k.author = [author](GameObject* go) {
    T* c = go->GetComponent<T>();
    if (!c) c = go->AddComponent<T>();
    author(*c, go);
  };
  // ASSERT_NE returns from this lambda alone: it prevents the null dereference below, but the test
  // that called compare carries on.
  k.compare = [values](GameObject* a, GameObject* b, bool expectEqual) {
    const T* ca = a->GetComponent<T>();
    const T* cb = b->GetComponent<T>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    // The rows build their tuples with std::tuple(...), which stores copies, so both sides are
    // snapshots and hold no references into the components.
    const auto va = values(*ca);
    const auto vb = values(*cb);
    // Equality is one check on the whole tuple and does not say which value was lost. The other
    // branch goes element by element, with the index sequence sized from the tuple type.
    if (expectEqual)
      EXPECT_TRUE(va == vb) << "a copy lost an authored value";
    else
      ExpectEachDiffers(va, vb, std::make_index_sequence<std::tuple_size_v<decltype(va)>>{});
  };
  // Wrapped only when given. A lambda around an empty function would itself count as non-empty,
  // pass the caller's test and throw std::bad_function_call when run.
  if (run) k.run = [run](GameObject* go) { run(*go->GetComponent<T>()); };
  // The component arrives as const, so a check that needs a non-const method has to cast.
  if (fresh) k.fresh = [fresh](GameObject* go) { fresh(*go->GetComponent<T>()); };
  return k;
}

// A child of the template to point handles at.
GameObject* Child(GameObject* go, const char* name) {
  // Finding before creating means that asking twice for one name gives the same child. A new child
  // is parented to the object, which places it inside the hierarchy that is copied.
  if (Transform* t = go->transform()->Find(name)) return t->gameObject();
  return GameObject::Create(name, go->transform());
}
template <class T>
T* ChildWith(GameObject* go, const char* name) {
  // Finds or creates the child, then does the same for the component, so repeated calls do not
  // stack up a second T.
  GameObject* child = Child(go, name);
  T* c = child->GetComponent<T>();
  return c ? c : child->AddComponent<T>();
}

// Each call makes a separate clip, even for equal names. Rows that compare clip pointers therefore
// require a copy to share the source's clip; a duplicate with the same contents would fail.
std::shared_ptr<AnimationClip> Clip(const char* name, float length) {
  auto c = std::make_shared<AnimationClip>(name);
  c->setLength(length);
  c->setLooping(true);
  return c;
}

// The rect spans the full 4 by 4 texture.
SpritePtr SomeSprite() { return Sprite::Create(Texture2D::Create(4, 4), Rect{0, 0, 4, 4}); }

// To cover another value, set it in the row's author function and list it in its values function.
// A value that is listed but not set fails the comparison with the defaults; one that is set but
// not listed is not checked at all. The tuple position is the number in the failure message: in
// the Slider row, #3 is minValue.
std::vector<Kind> Kinds() {
  std::vector<Kind> k;
  k.push_back(Of<Transform>(
      "Transform",
      [](Transform& t, GameObject*) {
        // The three axes differ in each vector, so a copy that mixed them up would not compare
        // equal.
        t.setLocalPosition({1, 2, 3});
        t.setLocalRotation(math::Euler({10, 20, 30}));
        t.setLocalScale({2, 3, 4});
      },
      [](const Transform& t) { return std::tuple(t.localPosition(), t.localRotation(), t.localScale()); }));
  k.push_back(Of<RectTransform>(
      "RectTransform",
      [](RectTransform& r, GameObject*) {
        // The corners, pivot, position and size have unequal x and y, so swapped components would
        // show as well.
        r.anchorMin = {0.1f, 0.2f};
        r.anchorMax = {0.8f, 0.9f};
        r.pivot = {0, 1};
        r.anchoredPosition = {5, 6};
        r.sizeDelta = {30, 40};
      },
      [](const RectTransform& r) { return std::tuple(r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta); }));

  // physics
  k.push_back(Of<Rigidbody>(
      "Rigidbody",
      [](Rigidbody& r, GameObject*) {
        r.setMass(3);
        r.setDrag(0.5f);
        r.setAngularDrag(0.7f);
        r.setUseGravity(false);
        r.setConstraints(kFreezeRotationX | kFreezePositionY);
        // Velocities may change while frames run. That is harmless here: the template is compared
        // before the first frame, and later the live body is compared with its own copy, not with
        // the template.
        r.setVelocity({1, 0, 2});
        r.setAngularVelocity({0, 3, 0});
      },
      [](const Rigidbody& r) {
        return std::tuple(r.mass(), r.drag(), r.angularDrag(), r.useGravity(), r.constraints(), r.velocity(),
                          r.angularVelocity());
      }));
  // A second row for a type that already has one. Rows do not affect each other, since the test
  // gives each its own engine and objects.
  k.push_back(Of<Rigidbody>(
      "Rigidbody (kinematic)", [](Rigidbody& r, GameObject*) { r.setIsKinematic(true); },
      [](const Rigidbody& r) { return std::tuple(r.isKinematic()); }));
  k.push_back(Of<BoxCollider>(
      "BoxCollider",
      [](BoxCollider& c, GameObject*) {
        // Unequal sides, for the same reason as unequal axes: a swapped pair would be noticed.
        c.setCenter({0, 1, 0});
        c.setSize({2, 3, 4});
        c.setIsTrigger(true);
      },
      [](const BoxCollider& c) { return std::tuple(c.center(), c.size(), c.isTrigger()); }));
  k.push_back(Of<SphereCollider>(
      "SphereCollider",
      [](SphereCollider& c, GameObject*) {
        c.setCenter({1, 0, 0});
        c.setRadius(2);
      },
      [](const SphereCollider& c) { return std::tuple(c.center(), c.radius()); }));
  k.push_back(Of<CapsuleCollider>(
      "CapsuleCollider",
      [](CapsuleCollider& c, GameObject*) {
        c.setCenter({0, 0, 1});
        c.setRadius(0.25f);
        c.setHeight(3);
        c.setDirection(2);
      },
      [](const CapsuleCollider& c) { return std::tuple(c.center(), c.radius(), c.height(), c.direction()); }));
  // The four points do not lie in one plane, so they span a real volume. The comparison covers
  // their number and order as well as their coordinates.
  k.push_back(Of<MeshCollider>(
      "MeshCollider", [](MeshCollider& c, GameObject*) { c.setPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}); },
      [](const MeshCollider& c) { return std::tuple(c.points()); }));
  k.push_back(Of<Rigidbody2D>(
      "Rigidbody2D",
      [](Rigidbody2D& r, GameObject*) {
        // The values are checked as stored settings, whether or not a kinematic body makes use of
        // mass, drag or gravity scale.
        r.setBodyType(RigidbodyType2D::Kinematic);
        r.setVelocity({1, 2});
        r.setAngularVelocity(30);
        r.setGravityScale(0.5f);
        r.setMass(4);
        r.setDrag(0.1f);
        r.setAngularDrag(0.2f);
        r.setFreezeRotation(true);
      },
      [](const Rigidbody2D& r) {
        return std::tuple(r.bodyType(), r.velocity(), r.angularVelocity(), r.gravityScale(), r.mass(), r.drag(),
                          r.angularDrag(), r.freezeRotation());
      }));
  k.push_back(Of<BoxCollider2D>(
      "BoxCollider2D",
      [](BoxCollider2D& c, GameObject*) {
        c.setSize({2, 3});
        c.setIsTrigger(true);
        c.setOffset({1, 1});
        c.setFriction(0.9f);
        c.setBounciness(0.5f);
      },
      [](const BoxCollider2D& c) {
        return std::tuple(c.size(), c.isTrigger(), c.offset(), c.friction(), c.bounciness());
      }));
  k.push_back(Of<CircleCollider2D>(
      "CircleCollider2D", [](CircleCollider2D& c, GameObject*) { c.setRadius(2); },
      [](const CircleCollider2D& c) { return std::tuple(c.radius()); }));
  // Three corners that are not in a line, giving a triangle of area 2. A copy must keep them in
  // the same order.
  k.push_back(Of<PolygonCollider2D>(
      "PolygonCollider2D", [](PolygonCollider2D& c, GameObject*) { c.setPoints({{0, 0}, {2, 0}, {0, 2}}); },
      [](const PolygonCollider2D& c) { return std::tuple(c.points()); }));

  // audio
  k.push_back(Of<AudioSource>(
      "AudioSource",
      [](AudioSource& s, GameObject*) {
        // Static, so each call of this function uses the same mixer, which lives until the program
        // ends.
        static auto mixer = AudioMixer::Create("Copies");
        // 44100 samples at 44100 Hz last one second. The test's frames are 0.02 s, so the live
        // source is still in the middle of the clip when it is copied.
        s.clip = AudioClip::Create("tone", 44100, 1, 44100);
        s.volume = 0.5f;
        s.pitch = 1.5f;
        s.panStereo = -0.5f;
        s.loop = true;
        s.mute = true;
        // Also needed by the last check of this row: a source that started itself on waking would
        // be playing after the copy's first frame, and nothing could be said about inherited
        // playback.
        s.playOnAwake = false;
        s.ignoreListenerPause = true;
        // Compared by pointer: the copy has to play into this same group.
        s.outputAudioMixerGroup = mixer->AddGroup("Music");
      },
      [](const AudioSource& s) {
        return std::tuple(s.clip, s.volume, s.pitch, s.panStereo, s.loop, s.mute, s.playOnAwake,
                          s.ignoreListenerPause, s.outputAudioMixerGroup);
      },
      [](AudioSource& s) { s.Play(); }, [](const AudioSource& s) { EXPECT_FALSE(s.isPlaying()); }));

  // animation
  k.push_back(Of<Animator>(
      "Animator",
      [](Animator& a, GameObject*) {
        // The copy must share this controller but not the progress through it. The trigger sends
        // the live animator from Idle to Run, while a fresh one is expected in Idle.
        auto ctl = std::make_shared<AnimatorController>("Copies");
        AnimatorState* idle = ctl->AddState("Idle", Clip("Idle", 1));
        AnimatorState* run = ctl->AddState("Run", Clip("Run", 1));
        // The trigger is set a second time just before the copy is made, with no frame in between.
        // A copy that inherited it would leave Idle in its own first frame and fail the check.
        ctl->AddTrigger("Go");
        idle->AddTransition(run, false)->AddCondition(AnimatorConditionMode::If, 0, "Go");
        a.setController(ctl);
        a.setSpeed(2);
        a.keepAnimatorStateOnDisable = true;
      },
      [](const Animator& a) { return std::tuple(a.controller(), a.speed(), a.keepAnimatorStateOnDisable); },
      [](Animator& a) { a.SetTrigger("Go"); },
      [](const Animator& a) { EXPECT_TRUE(const_cast<Animator&>(a).GetCurrentAnimatorStateInfo(0).IsName("Idle")); }));
  k.push_back(Of<Animation>(
      "Animation",
      [](Animation& a, GameObject*) {
        a.clip = Clip("Wave", 2);
        // The clip is called Bow but registered as bow, and the later Play uses the registered
        // name. The row compares the number of clips, not the list itself.
        a.AddClip(Clip("Bow", 1), "bow");
        // Keeps the copy from starting by itself, so if it is playing at the end, that state was
        // copied.
        a.playAutomatically = false;
      },
      [](const Animation& a) { return std::tuple(a.clip, a.GetClipCount(), a.playAutomatically); },
      [](Animation& a) { a.Play("bow"); }, [](const Animation& a) { EXPECT_FALSE(a.isPlaying()); }));

  // rendering
  k.push_back(Of<MeshFilter>(
      "MeshFilter", [](MeshFilter& f, GameObject*) { f.sharedMesh = Mesh::Create("Copies"); },
      [](const MeshFilter& f) { return std::tuple(f.sharedMesh); }));
  k.push_back(Of<MeshRenderer>(
      "MeshRenderer",
      [](MeshRenderer& r, GameObject*) {
        // Two different materials, so both the length and the order of the list count. After the
        // run step the live renderer has an instance of its own, and the copy is compared with
        // that list, not with the template's.
        r.setSharedMaterials({Material::Create(ShaderKind::Unlit, "a"), Material::Create(ShaderKind::Lit, "b")});
        r.sortingLayerID = 2;
        r.sortingOrder = 5;
        r.receiveShadows = false;
        r.castShadows = false;
      },
      [](const MeshRenderer& r) {
        return std::tuple(r.sharedMaterials(), r.sortingLayerID, r.sortingOrder, r.receiveShadows, r.castShadows);
      },
      [](MeshRenderer& r) { r.material()->setColor(Color(1, 0, 0, 1)); },
      [](const MeshRenderer& r) {
        // The copy shares the source's instance until it asks for its own.
        MaterialPtr shared = r.sharedMaterial();
        // The shared material is read first because this call gives the renderer its own instance.
        // That would also make the copy's list differ from the live one, so the check has to come
        // after the comparisons. The cast is there because material() is not const.
        EXPECT_NE(const_cast<MeshRenderer&>(r).material(), shared);
      }));
  k.push_back(Of<SpriteRenderer>(
      "SpriteRenderer",
      [](SpriteRenderer& r, GameObject*) {
        r.sprite = SomeSprite();
        r.color = Color(0.5f, 0.5f, 0.5f, 1);
        // Chained assignment sets both flags; they are still compared one by one.
        r.flipX = r.flipY = true;
      },
      [](const SpriteRenderer& r) { return std::tuple(r.sprite, r.color, r.flipX, r.flipY); }));
  k.push_back(Of<LineRenderer>(
      "LineRenderer",
      [](LineRenderer& r, GameObject*) {
        r.SetPositions({{0, 0, 0}, {1, 1, 1}});
        r.useWorldSpace = false;
        r.loop = true;
        // Start and end get different widths and colours, so a copy that exchanged the two ends
        // would fail.
        r.startWidth = 0.5f;
        r.endWidth = 0.25f;
        r.startColor = Color(1, 0, 0, 1);
        r.endColor = Color(0, 0, 1, 1);
      },
      [](const LineRenderer& r) {
        return std::tuple(r.positions(), r.useWorldSpace, r.loop, r.startWidth, r.endWidth, r.startColor, r.endColor);
      }));
  k.push_back(Of<ParticleSystem>(
      "ParticleSystem",
      [](ParticleSystem& p, GameObject*) {
        p.main.duration = 2;
        p.main.loop = false;
        p.main.startDelay = 0.5f;
        // A range with two different ends, and both are compared. Speed, size and rotation are
        // given as one number, and the row reads just one end of each.
        p.main.startLifetime = {1, 2};
        p.main.startSpeed = 3;
        p.main.startSize = 0.5f;
        p.main.startRotation = 45;
        p.main.startColor = Color(1, 0, 0, 1);
        p.main.gravityModifier = 1;
        p.main.simulationSpace = ParticleSystemSimulationSpace::World;
        // Leaves room for the two Emit(5) calls that the run step makes in all: 5 + 5 = 10.
        p.main.maxParticles = 10;
        p.main.randomSeed = 7;
        p.main.simulationSpeed = 2;
        p.emission.enabled = false;
        p.emission.rateOverTime = 3;
        p.emission.bursts = {{0.5f, 4}};
        p.shape.enabled = false;
        p.shape.shapeType = ParticleSystemShapeType::Box;
        p.shape.radius = 2;
        p.shape.angle = 10;
        p.shape.scale = {2, 2, 2};
        p.colorOverLifetime.enabled = true;
        p.colorOverLifetime.endColor = Color(0, 0, 0, 1);
        p.sizeOverLifetime.enabled = true;
        p.sizeOverLifetime.endScale = 2;
        p.material = Material::Create(ShaderKind::Particles, "Spark");
        // A system that played on waking would not be stopped after the copy's frame, which is
        // what the last check of this row looks for.
        p.playOnAwake = false;
      },
      [](const ParticleSystem& p) {
        const auto& m = p.main;
        // The bursts are turned into pairs because the tuple comparison needs elements with
        // operator==, which std::pair provides. Both the time and the count of each burst take
        // part.
        std::vector<std::pair<float, int>> bursts;
        for (const auto& b : p.emission.bursts) bursts.emplace_back(b.time, b.count);
        return std::tuple(m.duration, m.loop, m.startDelay, std::pair(m.startLifetime.min, m.startLifetime.max),
                          m.startSpeed.min, m.startSize.max, m.startRotation.min, m.startColor, m.gravityModifier,
                          m.simulationSpace, m.maxParticles, m.randomSeed, m.simulationSpeed, p.emission.enabled,
                          p.emission.rateOverTime, bursts, p.shape.enabled, p.shape.shapeType, p.shape.radius,
                          p.shape.angle, p.shape.scale, p.colorOverLifetime.enabled, p.colorOverLifetime.endColor,
                          p.sizeOverLifetime.enabled, p.sizeOverLifetime.endScale, p.material, p.playOnAwake);
      },
      [](ParticleSystem& p) {
        // Puts the live system into play and gives it particles, the two things the copy must not
        // take over.
        p.Play(false);
        p.Emit(5);
      },
      [](const ParticleSystem& p) {
        // Checked after the copy has been through a frame, so neither copied particles nor a late
        // start may show up.
        EXPECT_TRUE(p.isStopped());
        EXPECT_EQ(p.particleCount(), 0);
      }));
  k.push_back(Of<Camera>(
      "Camera",
      [](Camera& c, GameObject*) {
        c.orthographic = true;
        c.fieldOfView = 40;
        c.orthographicSize = 3;
        c.nearClipPlane = 0.5f;
        c.farClipPlane = 50;
        c.rect = Rect{0, 0, 0.5f, 0.5f};
        c.setAspect(2);
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = Color(1, 1, 0, 1);
        // A bit mask: 3 sets bits 0 and 1, which selects two layers.
        c.cullingMask = 3;
        c.depth = 1;
      },
      [](const Camera& c) {
        return std::tuple(c.orthographic, c.fieldOfView, c.orthographicSize, c.nearClipPlane, c.farClipPlane, c.rect,
                          c.aspect(), c.clearFlags, c.backgroundColor, c.cullingMask, c.depth);
      }));
  k.push_back(Of<Light>(
      "Light",
      [](Light& l, GameObject*) {
        l.type = LightType::Point;
        l.color = Color(1, 0.5f, 0, 1);
        l.intensity = 2;
        l.range = 5;
        // Stored and copied like the rest, whichever light type is chosen.
        l.spotAngle = 45;
        l.shadows = LightShadows::Hard;
        l.cullingMask = 1;
      },
      [](const Light& l) {
        return std::tuple(l.type, l.color, l.intensity, l.range, l.spotAngle, l.shadows, l.cullingMask);
      }));

  // UI
  k.push_back(Of<Canvas>(
      "Canvas", [](Canvas& c, GameObject*) { c.sortingOrder = 3; },
      [](const Canvas& c) { return std::tuple(c.sortingOrder); }));
  k.push_back(Of<CanvasScaler>(
      "CanvasScaler",
      [](CanvasScaler& s, GameObject*) {
        s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s.scaleFactor = 2;
        s.referenceResolution = {1080, 1920};
        s.matchWidthOrHeight = 1;
      },
      [](const CanvasScaler& s) {
        return std::tuple(s.uiScaleMode, s.scaleFactor, s.referenceResolution, s.matchWidthOrHeight);
      }));
  k.push_back(Of<Image>(
      "Image",
      [](Image& i, GameObject*) {
        // The sprite is shared by pointer, so the copy must refer to this one and not to an equal
        // one.
        i.sprite = SomeSprite();
        i.type = Image::Type::Filled;
        i.fillMethod = Image::FillMethod::Vertical;
        i.fillOrigin = 1;
        i.fillAmount = 0.5f;
        i.preserveAspect = true;
        i.color = Color(0, 1, 0, 1);
        i.raycastTarget = false;
      },
      [](const Image& i) {
        return std::tuple(i.sprite, i.type, i.fillMethod, i.fillOrigin, i.fillAmount, i.preserveAspect, i.color,
                          i.raycastTarget);
      }));
  k.push_back(Of<Text>(
      "Text",
      [](Text& t, GameObject*) {
        t.text = "Run";
        t.fontSize = 30;
        t.alignment = TextAnchor::MiddleCenter;
        t.wrap = false;
        t.lineSpacing = 1.5f;
        t.outlineColor = Color(0, 0, 0, 1);
        t.outlineWidth = 2;
      },
      [](const Text& t) {
        return std::tuple(t.text, t.fontSize, t.alignment, t.wrap, t.lineSpacing, t.outlineColor, t.outlineWidth);
      }));
  k.push_back(Of<Button>(
      "Button",
      [](Button& b, GameObject* go) {
        b.transition = Selectable::Transition::SpriteSwap;
        b.colors.normalColor = Color(1, 0, 0, 1);
        b.colors.highlightedColor = Color(0, 1, 0, 1);
        b.colors.pressedColor = Color(0, 0, 1, 1);
        b.colors.disabledColor = Color(0, 0, 0, 1);
        b.colors.colorMultiplier = 2;
        // Each slot gets a sprite from its own call, so that sprites landing in the wrong slot can
        // be told apart.
        b.spriteState.highlightedSprite = SomeSprite();
        b.spriteState.pressedSprite = SomeSprite();
        b.spriteState.disabledSprite = SomeSprite();
        // The blank button has no target and reads as an empty name, while this one reads as face
        // on the template and on its copies.
        b.targetGraphic = ChildWith<Image>(go, "face");
        b.setInteractable(false);
        // Function objects cannot be compared with each other, so the row compares the number of
        // listeners, and an empty one is enough: 1 here against 0 on the blank.
        b.onClick.AddListener([] {});
      },
      [](const Button& b) {
        return std::tuple(b.transition, b.colors.normalColor, b.colors.highlightedColor, b.colors.pressedColor,
                          b.colors.disabledColor, b.colors.colorMultiplier, b.spriteState.highlightedSprite,
                          b.spriteState.pressedSprite, b.spriteState.disabledSprite, Named(b.targetGraphic),
                          b.interactable(), b.onClick.listenerCount());
      }));
  k.push_back(Of<Slider>(
      "Slider",
      [](Slider& s, GameObject* go) {
        // Two children with different names: if a copy exchanged the two handles, the names would
        // come out swapped.
        s.fillRect = ChildWith<RectTransform>(go, "fill");
        s.handleRect = ChildWith<RectTransform>(go, "handle");
        s.direction = Slider::Direction::TopToBottom;
        s.setMinValue(1);
        s.setMaxValue(10);
        s.setWholeNumbers(true);
        // Set after the limits and the whole-number rule. 4 lies between 1 and 10 and is whole, so
        // it stays 4 under both.
        s.setValue(4);
        s.onValueChanged.AddListener([](float) {});
      },
      [](const Slider& s) {
        return std::tuple(Named(s.fillRect), Named(s.handleRect), s.direction, s.minValue(), s.maxValue(),
                          s.wholeNumbers(), s.value(), s.onValueChanged.listenerCount());
      }));
  k.push_back(Of<InputField>(
      "InputField",
      [](InputField& f, GameObject* go) {
        // Both handles point at a Text, so the type could not reveal a mix-up; the names label and
        // hint do.
        f.textComponent = ChildWith<Text>(go, "label");
        f.placeholder = ChildWith<Text>(go, "hint");
        f.characterLimit = 8;
        f.onValueChanged.AddListener([](const std::string&) {});
        f.onEndEdit.AddListener([](const std::string&) {});
        // Three characters, well within the limit of 8 set above, so the text is kept in full.
        f.setText("Ana");
      },
      [](const InputField& f) {
        return std::tuple(Named(f.textComponent), Named(f.placeholder), f.characterLimit,
                          f.onValueChanged.listenerCount(), f.onEndEdit.listenerCount(), f.text());
      },
      [](InputField& f) { f.ActivateInputField(); },
      [](const InputField& f) {
        // The text Ana is copied but the editing state is not: the copy has no focus and its caret
        // is at 0, although the live field was activated just before.
        EXPECT_FALSE(f.isFocused());
        EXPECT_EQ(f.caretPosition(), 0);
      }));
  k.push_back(Of<ScrollRect>(
      "ScrollRect",
      [](ScrollRect& s, GameObject* go) {
        // The viewport and the content are separate children, each recognised by its name.
        s.viewport = ChildWith<RectTransform>(go, "view");
        s.content = ChildWith<RectTransform>(go, "rows");
        s.horizontal = false;
        s.vertical = false;
        s.movementType = ScrollRect::MovementType::Clamped;
        s.elasticity = 0.5f;
        s.inertia = false;
        s.decelerationRate = 0.5f;
        s.scrollSensitivity = 5;
        // The velocity given by the run step is not among the compared values. It is set again
        // right before the copy is made, so the source holds 50 at that moment whatever the frame
        // did to it, and the copy must still report zero.
        s.onValueChanged.AddListener([](Vector2) {});
      },
      [](const ScrollRect& s) {
        return std::tuple(Named(s.viewport), Named(s.content), s.horizontal, s.vertical, s.movementType, s.elasticity,
                          s.inertia, s.decelerationRate, s.scrollSensitivity, s.onValueChanged.listenerCount());
      },
      [](ScrollRect& s) { s.setVelocity({0, 50}); },
      [](const ScrollRect& s) { EXPECT_EQ(s.velocity(), Vector2(0)); }));
  k.push_back(Of<HorizontalLayoutGroup>(
      "HorizontalLayoutGroup",
      [](HorizontalLayoutGroup& g, GameObject*) {
        // Four different numbers, read back side by side, so a copy that exchanged two sides would
        // be caught.
        g.padding = {1, 2, 3, 4};
        g.childAlignment = TextAnchor::LowerRight;
        g.spacing = 5;
        g.childControlWidth = g.childControlHeight = true;
        g.childForceExpandWidth = g.childForceExpandHeight = true;
      },
      [](const HorizontalLayoutGroup& g) {
        return std::tuple(g.padding.left, g.padding.right, g.padding.top, g.padding.bottom, g.childAlignment, g.spacing,
                          g.childControlWidth, g.childControlHeight, g.childForceExpandWidth,
                          g.childForceExpandHeight);
      }));
  k.push_back(Of<VerticalLayoutGroup>(
      "VerticalLayoutGroup", [](VerticalLayoutGroup& g, GameObject*) { g.spacing = 3; },
      [](const VerticalLayoutGroup& g) { return std::tuple(g.spacing); }));
  k.push_back(Of<GridLayoutGroup>(
      "GridLayoutGroup",
      [](GridLayoutGroup& g, GameObject*) {
        // Width and height differ in the cell size and in the spacing, so swapped components do
        // not pass.
        g.cellSize = {50, 60};
        g.spacing = {2, 3};
        g.startCorner = GridLayoutGroup::Corner::LowerRight;
        g.startAxis = GridLayoutGroup::Axis::Vertical;
        g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        g.constraintCount = 4;
      },
      [](const GridLayoutGroup& g) {
        return std::tuple(g.cellSize, g.spacing, g.startCorner, g.startAxis, g.constraint, g.constraintCount);
      }));
  k.push_back(Of<LayoutElement>(
      "LayoutElement",
      [](LayoutElement& e, GameObject*) {
        e.ignoreLayout = true;
        // Width and height again differ, and they are compared as two values.
        e.preferredWidth = 20;
        e.preferredHeight = 30;
      },
      [](const LayoutElement& e) { return std::tuple(e.ignoreLayout, e.preferredWidth, e.preferredHeight); }));
  k.push_back(Of<ContentSizeFitter>(
      "ContentSizeFitter",
      [](ContentSizeFitter& f, GameObject*) {
        f.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        f.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
      },
      [](const ContentSizeFitter& f) { return std::tuple(f.horizontalFit, f.verticalFit); }));
  return k;
}

}  // namespace

// (AudioListener has no authored value of its own: nothing to compare.)
TEST(Copies, EveryComponentKindKeepsItsAuthoredValues) {
  // A failed expectation does not stop the loop, so one run covers the remaining kinds too.
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    // Declared inside the loop and before the objects, so each kind gets a new engine, which is
    // destroyed at the end of its turn.
    Engine e;
    GameObject* blank = GameObject::CreateTemplate("blank");
    kind.add(blank);
    GameObject* tmpl = GameObject::CreateTemplate("template");
    kind.author(tmpl);
    // Without this step a value left at its default would prove nothing: a copy that lost it would
    // show the default as well and still compare equal. If a default is later changed to the
    // authored value, the row fails here and needs another one.
    kind.compare(blank, tmpl, false);  // the row really sets every value it reads

    // This copy comes from a template and is compared before a frame runs, so nothing but
    // Instantiate can have changed the values.
    GameObject* live = Instantiate(tmpl);
    kind.compare(tmpl, live, true);
    e.Frame(0.02f);
    if (kind.run) kind.run(live);
    e.Frame(0.02f);
    if (kind.run) kind.run(live);  // again after a frame, for state a frame would settle
    // Made while the source is in its run-time state. From here on the live object is the
    // reference, because running may have changed what the template was authored with.
    GameObject* copy = Instantiate(live);
    kind.compare(live, copy, true);
    e.Frame(0.02f);  // the copy's Awake and Start keep them too
    kind.compare(live, copy, true);
    // Comes last because such a check may change the copy, as the MeshRenderer row does.
    if (kind.fresh) kind.fresh(copy);
  }
}
