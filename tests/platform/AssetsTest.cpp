// The asset loader: asynchronous completion, delays, reordering, failures and labels.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Debug.h"

#include "platform/assets/Addressables.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {
class Host : public Behaviour {
  ENGINE_COMPONENT(Host)
};

struct Theme : Asset {
  using Asset::Asset;
  int zones = 0;
};

Task Spawn(std::string key, std::vector<std::string>* done) {
  auto op = Addressables::InstantiateAsync(key, Vector3(0), math::Identity());
  GameObject* go = co_await op;
  done->push_back(go ? go->name() : "null:" + key);
}
}  // namespace

TEST(Assets, CompletesOnALaterFrameInRequestOrderUnlessDelayed) {
  Engine e;
  Addressables::RegisterTemplate("seg-a", GameObject::CreateTemplate("A"));
  Addressables::RegisterTemplate("seg-b", GameObject::CreateTemplate("B"));
  Addressables::RegisterTemplate("seg-c", GameObject::CreateTemplate("C"));
  auto* h = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> done;

  h->StartCoroutine(Spawn("seg-a", &done));
  h->StartCoroutine(Spawn("seg-b", &done));
  EXPECT_TRUE(done.empty());  // never in the frame of the request
  e.Frame(1 / 30.f);
  EXPECT_EQ(done, (std::vector<std::string>{"A", "B"}));

  done.clear();
  Addressables::SetDelay("seg-a", 3);
  h->StartCoroutine(Spawn("seg-a", &done));
  h->StartCoroutine(Spawn("seg-b", &done));
  h->StartCoroutine(Spawn("seg-c", &done));
  e.Frame(1 / 30.f);
  EXPECT_EQ(done, (std::vector<std::string>{"B", "C"}));
  e.Frame(1 / 30.f);
  e.Frame(1 / 30.f);
  EXPECT_EQ(done, (std::vector<std::string>{"B", "C", "A"}));
}

// Asks for one instance from the moment of the frame it is told, and notes the frame the
// answer came in.
class Requester : public Behaviour {
  ENGINE_COMPONENT(Requester)
 public:
  bool fromUpdate = false;
  int askOnFrame = -1;
  int answeredOnFrame = -1;
  void Update() override {
    if (fromUpdate) Ask();
  }
  void LateUpdate() override {
    if (!fromUpdate) Ask();
  }

 private:
  void Ask() {
    if (Time::frameCount() != askOnFrame) return;
    StartCoroutine(Wait());
  }
  Task Wait() {
    co_await Addressables::InstantiateAsync("seg-a", Vector3(0), math::Identity());
    answeredOnFrame = Time::frameCount();
  }
};

// However late or early in its frame a request is made (an update, which runs before the
// frame's task phase, or a late update, after it), it completes in the next frame's.
TEST(Assets, ARequestMadeInAnyPhaseCompletesOnTheNextFrame) {
  for (bool fromUpdate : {true, false}) {
    SCOPED_TRACE(fromUpdate ? "asked in Update" : "asked in LateUpdate");
    Engine e;
    Addressables::RegisterTemplate("seg-a", GameObject::CreateTemplate("A"));
    auto* r = GameObject::Create("asker")->AddComponent<Requester>();
    r->fromUpdate = fromUpdate;
    r->askOnFrame = 3;
    for (int i = 0; i < 6; ++i) e.Frame(1 / 30.f);
    EXPECT_EQ(r->answeredOnFrame, 4);
  }
}

TEST(Assets, FailedAndUnknownKeysCompleteEmpty) {
  Engine e;
  Addressables::RegisterTemplate("ok", GameObject::CreateTemplate("ok"));
  Addressables::SetFailing("ok");
  auto* h = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> done;
  h->StartCoroutine(Spawn("ok", &done));
  h->StartCoroutine(Spawn("missing", &done));
  e.Frame(1 / 30.f);
  EXPECT_EQ(done, (std::vector<std::string>{"null:ok", "null:missing"}));
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "missing"));
  Debug::ClearLines();
}

TEST(Assets, LoadByReferenceAndByLabel) {
  Engine e;
  auto* day = Addressables::Register("day", std::make_unique<Theme>("Day"), {"themeData"});
  Addressables::Register("night", std::make_unique<Theme>("Night"), {"themeData"});
  Addressables::Register("other", std::make_unique<Theme>("Other"), {"misc"});
  Addressables::RegisterTemplate("cat", GameObject::CreateTemplate("Cat"), {"characters"});

  auto load = Addressables::LoadAssetAsync<Theme>(AssetReference("day"));
  EXPECT_FALSE(load.isDone());
  std::vector<std::string> seen;
  auto all = Addressables::LoadAssetsAsync<Theme>("themeData", [&](Theme* t) { seen.push_back(t->name()); });
  std::vector<std::string> chars;
  auto cats = Addressables::LoadAssetsAsync<GameObject>("characters", [&](GameObject* g) { chars.push_back(g->name()); });
  // The same assets looked up at once, in the same order (tools check names against them).
  std::vector<std::string> peeked;
  for (Object* o : Addressables::PeekLabel("themeData")) peeked.push_back(o->name());
  EXPECT_EQ(peeked, (std::vector<std::string>{"Day", "Night"}));
  EXPECT_TRUE(Addressables::PeekLabel("nothing").empty());
  e.Frame(1 / 30.f);
  EXPECT_EQ(load.result(), day);
  EXPECT_TRUE(all.isDone());
  EXPECT_EQ(seen, (std::vector<std::string>{"Day", "Night"}));
  EXPECT_EQ(chars, (std::vector<std::string>{"Cat"}));
}

// A completion callback must not keep its own request alive: a request still on its way when
// the loader goes (the program ends while the shop's rows load) frees the operation and
// everything the callback holds; one that completes hands the callback its result.
TEST(Assets, ACompletionCallbackNeverKeepsItsRequestAlive) {
  for (const bool completes : {true, false}) {
    SCOPED_TRACE(completes ? "completed" : "dropped before completing");
    std::weak_ptr<int> held;
    std::weak_ptr<AsyncOperation> request;
    std::string delivered;
    {
      Engine e;
      Addressables::RegisterTemplate("row", GameObject::CreateTemplate("Row"));
      auto payload = std::make_shared<int>(7);
      held = payload;
      auto op = Addressables::InstantiateAsync("row");
      op.OnCompleted([payload, &delivered](AsyncOperationHandle<GameObject> done) {
        delivered = done.result() ? done.result()->name() : "null";
      });
      request = op.operation()->weak_from_this();
      if (completes) e.Frame(1 / 30.f);
    }
    EXPECT_EQ(delivered, completes ? "Row" : "");
    EXPECT_TRUE(request.expired());
    EXPECT_TRUE(held.expired());
  }
}

TEST(Assets, ReleaseInstanceDestroysItWithItsChildren) {
  Engine e;
  auto* tmpl = GameObject::CreateTemplate("seg");
  GameObject::Create("child", tmpl->transform());
  Addressables::RegisterTemplate("seg", tmpl);
  auto* parent = GameObject::Create("track");
  auto op = Addressables::InstantiateAsync("seg", Vector3(0, 0, 5), math::Identity(), parent->transform());
  e.Frame(1 / 30.f);
  GameObject* inst = op.result();
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->transform()->parent(), parent->transform());
  Handle<GameObject> child = inst->transform()->GetChild(0)->gameObject();
  EXPECT_TRUE(Addressables::ReleaseInstance(inst));
  EXPECT_FALSE(Addressables::ReleaseInstance(nullptr));
  e.Frame(1 / 30.f);
  EXPECT_FALSE(child);
  EXPECT_EQ(parent->transform()->childCount(), 0);
}

// The counters tools use to tell creating frames from quiet ones: every request (instantiate,
// load, label) counts once when it is made, the instance counts as made objects when it
// appears, and a frame that only releases an instance neither requests nor makes anything.
TEST(Assets, RequestAndCreationCountersSeparateCreatingFromQuietFrames) {
  Engine e;
  auto* tmpl = GameObject::CreateTemplate("seg");
  GameObject::Create("child", tmpl->transform());
  Addressables::RegisterTemplate("seg", tmpl);
  Addressables::Register("theme", std::make_unique<Theme>("Theme"), {"themes"});
  e.Frame(1 / 30.f);

  const uint64_t requests = Addressables::requestCount();
  auto op = Addressables::InstantiateAsync("seg", Vector3(0), math::Identity());
  auto load = Addressables::LoadAssetAsync<Theme>(AssetReference("theme"));
  auto label = Addressables::LoadAssetsAsync<Theme>("themes", [](Theme*) {});
  Addressables::InstantiateAsync("missing", Vector3(0), math::Identity());  // fails, still a request
  EXPECT_EQ(Addressables::requestCount(), requests + 4);

  const uint64_t created = ObjectRegistry::createdCount();
  e.Frame(1 / 30.f);
  ASSERT_NE(op.result(), nullptr);
  // The copy of "seg" with its child: two game objects and their two transforms.
  EXPECT_EQ(ObjectRegistry::createdCount() - created, 4u);
  EXPECT_EQ(Addressables::requestCount(), requests + 4);  // completion makes no request

  const uint64_t beforeRelease = ObjectRegistry::createdCount();
  Addressables::ReleaseInstance(op.result());
  e.Frame(1 / 30.f);
  EXPECT_EQ(ObjectRegistry::createdCount(), beforeRelease);
  EXPECT_EQ(Addressables::requestCount(), requests + 4);
}
