// Endless tiles: where ground and water lay their tiles (the first always kind 0, gaps only
// for ground, one more tile in the first frame the player passes the look-ahead mark), the
// tiles left behind being taken away so a long run holds a handful, the chain of attach
// points, the ground palette cycling, and the sky's turn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minis/colorlerp.h"
#include "minis/ground.h"
#include "minis/skyboxscript.h"
#include "minis/tilesmanager.h"
#include "minis/water.h"
#include "MinisTestSupport.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace engine;
using namespace minis_test;

namespace {

class TilesTest : public MinisFixture {
 protected:
  void SetUp() override {
    for (int k = 0; k < 3; ++k) {
      GameObject* t = GameObject::CreateTemplate("Tile" + std::to_string(k));
      t->setTag("Tile");
      kinds.push_back(t);
    }
    player = GameObject::Create("Player");
  }

  // Distances (z) of the laid tiles in the order laid, and their kinds (by name).
  std::vector<float> Laid(std::vector<std::string>* names = nullptr) {
    std::vector<float> z;
    for (GameObject* t : GameObject::FindGameObjectsWithTag("Tile")) {
      z.push_back(t->transform()->position().z);
      if (names) names->push_back(t->name());
    }
    return z;
  }
  void PlayerAt(float z) { player->transform()->setPosition({0, 0, z}); }

  template <class Spawner>
  Spawner* Make(float addnum = 0) {
    Spawner* s = GameObject::Create("Spawner")->AddComponent<Spawner>();
    for (GameObject* k : kinds) s->tile.emplace_back(k);
    s->Player = player->transform();
    if constexpr (std::is_same_v<Spawner, ground>) s->addnum = addnum;
    return s;
  }

  std::vector<GameObject*> kinds;
  GameObject* player = nullptr;
};

TEST_F(TilesTest, GroundAndWaterLayTheirFirstTilesAndOneMoreWhenThePlayerPassesTheMark) {
  struct Case {
    const char* name;
    bool isGround;
    float addnum;
    std::vector<float> start;  // tile distances after the first frame (player at 0)
    float mark;                // the player's z beyond which the next tile goes
    float next;                // where that tile goes
  };
  const Case cases[] = {
      {"ground, no gap", true, 0, {0, 30}, 0, 60},
      {"ground, a gap of 5", true, 5, {5, 40}, 10, 75},
      {"water: never a gap", false, 0, {0, 30}, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerAt(c.mark);  // exactly on the mark: not past it
    Behaviour* spawner = c.isGround ? static_cast<Behaviour*>(Make<ground>(c.addnum)) : Make<water>();
    Frame();
    std::vector<std::string> names;
    EXPECT_EQ(Laid(&names), c.start);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0].rfind("Tile0", 0), 0u);
    PlayerAt(c.mark + 0.01f);
    Frame();
    std::vector<float> want = c.start;
    want.push_back(c.next);
    EXPECT_EQ(Laid(), want);
    // One tile a frame at most, however far the player jumps ahead.
    auto zSpwan = [&] {
      return c.isGround ? static_cast<ground*>(spawner)->zSpwan : static_cast<water*>(spawner)->zSpwan;
    };
    const float before = zSpwan();
    PlayerAt(c.mark + 500);
    Frame();
    EXPECT_EQ(zSpwan(), before + c.addnum + 30);
    for (GameObject* t : GameObject::FindGameObjectsWithTag("Tile")) Object::DestroyImmediate(t);
    Object::DestroyImmediate(spawner->gameObject());
  }
}

TEST_F(TilesTest, TilesFollowTheSpawnersForwardDirectionFromTheOrigin) {
  ground* g = Make<ground>(2);
  g->transform()->setPosition({7, 3, 9});  // its position plays no part
  g->transform()->setRotation(math::Euler(0, 90, 0));
  Frame();
  const std::vector<GameObject*> tiles = GameObject::FindGameObjectsWithTag("Tile");
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_NEAR(tiles[0]->transform()->position().x, 2, 1e-4f);
  EXPECT_NEAR(tiles[1]->transform()->position().x, 34, 1e-4f);
  EXPECT_NEAR(tiles[1]->transform()->position().z, 0, 1e-4f);
  EXPECT_NEAR(math::Angle(tiles[1]->transform()->rotation(), g->transform()->rotation()), 0, 1e-3f);
}

TEST_F(TilesTest, ALongRunKeepsAHandfulOfTilesAndLosesNoneAhead) {
  struct Case {
    const char* name;
    int keptBehind;
    size_t most;  // tiles alive at any moment of the run
  };
  for (const Case& c : {Case{"two tile lengths kept behind", 2, 5}, Case{"none kept", 0, 3}}) {
    SCOPED_TRACE(c.name);
    PlayerAt(0);
    ground* g = Make<ground>(3);
    g->tilesKeptBehind = c.keptBehind;
    size_t most = 0;
    for (int f = 0; f < 3000; ++f) {  // 100 s at 12 units per second: 1200 units
      PlayerAt(static_cast<float>(f) * 0.4f);
      Frame();
      const std::vector<float> z = Laid();
      most = std::max(most, z.size());
      // Floor ahead of the player always reaches past the look-ahead.
      ASSERT_GT(g->zSpwan - static_cast<float>(f) * 0.4f, 0.0f) << "frame " << f;
    }
    EXPECT_LE(most, c.most);
    EXPECT_LE(g->trail().size(), c.most);
    EXPECT_GT(g->zSpwan, 1200.0f);
    for (GameObject* t : GameObject::FindGameObjectsWithTag("Tile")) Object::DestroyImmediate(t);
    Object::DestroyImmediate(g->gameObject());
  }
}

TEST_F(TilesTest, WithTilesKeptBehindNegativeEveryTileStays) {
  PlayerAt(0);
  water* w = Make<water>();
  w->tilesKeptBehind = -1;
  for (int f = 0; f < 300; ++f) {
    PlayerAt(static_cast<float>(f));
    Frame();
  }
  EXPECT_EQ(Laid().size(), static_cast<size_t>(w->zSpwan / 30.0f));
}

TEST_F(TilesTest, ASpawnerWithoutTilesWarnsOnceAndLaysNothing) {
  ground* g = GameObject::Create("Spawner")->AddComponent<ground>();
  g->Player = player->transform();
  PlayerAt(100);
  Frames(10);
  EXPECT_EQ(g->zSpwan, 0.0f);
  int warnings = 0;
  for (const LogLine& l : Debug::Lines()) warnings += l.message.find("no tile") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// ---- the chain ----

GameObject* ChainTile(const std::string& name, Vector3 attach) {
  GameObject* t = GameObject::CreateTemplate(name);
  t->setTag("Tile");
  GameObject* end = GameObject::Create("End", t->transform());
  GameObject* point = GameObject::Create("Attach", end->transform());
  point->transform()->setLocalPosition(attach);
  return t;
}

TEST_F(TilesTest, TheChainLaysTenTilesEachAtTheLastOnesAttachPoint) {
  tilesmanager* m = GameObject::Create("Chain")->AddComponent<tilesmanager>();
  m->tilesprefabs = {Handle<GameObject>(ChainTile("Straight", {0, 0, 10})),
                     Handle<GameObject>(ChainTile("Ramp", {0, 2, 10})),
                     Handle<GameObject>(ChainTile("Never", {50, 0, 0}))};
  GameObject* first = Instantiate(ChainTile("First", {0, 0, 10}));
  first->transform()->setPosition({0, 1, 0});
  first->transform()->setRotation(math::Euler(0, 45, 0));  // its attach point turns with it
  m->currenttiles = first;
  Frame();
  std::vector<GameObject*> tiles = GameObject::FindGameObjectsWithTag("Tile");
  ASSERT_EQ(tiles.size(), 11u);
  Vector3 expect = first->transform()->GetChild(0)->GetChild(0)->position();
  for (size_t i = 1; i < tiles.size(); ++i) {
    const Transform* t = tiles[i]->transform();
    EXPECT_NEAR(glm::distance(t->position(), expect), 0.0f, 1e-4f) << "tile " << i;
    EXPECT_NEAR(math::Angle(t->rotation(), math::Identity()), 0, 1e-3f);
    EXPECT_NE(tiles[i]->name().rfind("Never", 0), 0u);
    expect = t->GetChild(0)->GetChild(0)->position();
  }
  EXPECT_EQ(m->currenttiles.get(), tiles.back());
}

TEST_F(TilesTest, AChainTileWithoutAnAttachPointStopsTheChain) {
  tilesmanager* m = GameObject::Create("Chain")->AddComponent<tilesmanager>();
  GameObject* bare = GameObject::CreateTemplate("Bare");
  bare->setTag("Tile");
  m->tilesprefabs = {Handle<GameObject>(bare), Handle<GameObject>(bare)};
  m->currenttiles = Instantiate(ChainTile("First", {0, 0, 10}));
  Frame();
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Tile").size(), 2u);  // the first and one more
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "has no attach point"));
}

// ---- colours and sky ----

TEST_F(TilesTest, TheGroundPaletteCyclesAndBlendsEveryGroundObject) {
  struct Case {
    int grounds;
    std::vector<int> indices;  // colorIndex after each frame
  };
  // lerpTime 9 at 1/30 s: t goes 0.3, 0.51, 0.657, 0.76, 0.832, 0.882, 0.918 -> next.
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {1, {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 0}},
      {7, {1, 2, 0, 1}},  // the shared progress runs once per ground object
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grounds << " ground objects");
    std::vector<GameObject*> made;
    for (int i = 0; i < c.grounds; ++i) {
      GameObject* g = GameObject::Create("Road");
      g->setTag("ground");
      g->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create());
      made.push_back(g);
    }
    colorlerp* cl = GameObject::Create("Palette")->AddComponent<colorlerp>();
    cl->lerpTime = 9;
    cl->mycolors = {Color::red(), Color::green(), Color::blue()};
    for (size_t f = 0; f < c.indices.size(); ++f) {
      Frame();
      EXPECT_EQ(cl->colorIndex, c.indices[f]) << "frame " << f;
    }
    EXPECT_EQ(cl->len, c.grounds > 0 ? 3 : 0);
    for (GameObject* g : made) {
      const Color col = g->GetComponent<MeshRenderer>()->material()->color();
      EXPECT_LT(col.r + col.g + col.b, 2.9f);  // no longer white: blended toward the palette
    }
    for (GameObject* g : made) Object::DestroyImmediate(g);
    Object::DestroyImmediate(cl->gameObject());
  }
}

TEST_F(TilesTest, AnEmptyPaletteTintsNothing) {
  GameObject* g = GameObject::Create("Road");
  g->setTag("ground");
  g->AddComponent<MeshRenderer>()->setSharedMaterial(Material::Create());
  colorlerp* cl = GameObject::Create("Palette")->AddComponent<colorlerp>();
  Frames(3);
  EXPECT_EQ(cl->colorIndex, 0);
  EXPECT_EQ(g->GetComponent<MeshRenderer>()->sharedMaterial()->color(), Color::white());
}

TEST_F(TilesTest, TheSkyTurnsWithTheSceneTime) {
  auto sky = Material::Create(ShaderKind::Sky, "Sky");
  RenderSettings::setSkybox(sky);
  skyboxscript* s = GameObject::Create("Sky")->AddComponent<skyboxscript>();
  s->srota = 4;
  Frames(31);
  EXPECT_NEAR(sky->GetFloat("_Rotation"), Time::timeSinceLevelLoad() * 4, 1e-4f);
  EXPECT_GT(sky->GetFloat("_Rotation"), 3.9f);
  RenderSettings::setSkybox(nullptr);
  Frame();  // no sky: nothing to turn, nothing fails
}

}  // namespace
