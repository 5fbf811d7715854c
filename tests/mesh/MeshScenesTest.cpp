// The two mesh scenes played headless, frame by frame, from the game's own build list: a
// click on a fruit cuts it and the table is topped up again; the pile of pieces stays
// within its bounds, fallen pieces going first; a run through the room smashes a crate,
// ends at the wall and runs again; the way back to the menu exists only with a menu.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/mesh/FruitBowl.h"
#include "content/mesh/MenuReturn.h"
#include "content/mesh/ShatterRoom.h"
#include "content/mesh/ShatterScene.h"
#include "content/mesh/SliceScene.h"
#include "content/scenes/GameScenes.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "mesh/Explosion.h"
#include "mesh/PlayerScript.h"
#include "mesh/Slicer.h"
#include "platform/app/Application.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

class MeshScenes : public testing::Test {
 protected:
  void SetUp() override {
    Application::SetPersistentDataPath(data.path());  // the scenes' music player reads and writes the save
    Screen::SetSize(1280, 720);
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildList());
  }
  void Load(const char* scene) {
    SceneManager::LoadScene(scene);
    backend.RunFrames(2);
  }
  testing_support::ScratchFolder data{"alley-mesh"};
  Engine engine;
  HeadlessBackend backend{engine};
};

FruitBowl* Bowl() { return GameObject::Find("FruitBowl")->GetComponent<FruitBowl>(); }

// Whole fruits: what is tagged "Slicable" and is no piece (as of the bowl's last count).
int Whole(FruitBowl* bowl) {
  return static_cast<int>(GameObject::FindGameObjectsWithTag("Slicable").size()) - bowl->pieceCount();
}

}  // namespace

// Five whole fruits land on the table; pointing at one and clicking chops it in two; the
// cut one is replaced, so five whole fruits are there again.
TEST_F(MeshScenes, ClickingAFruitCutsItAndTheTableIsToppedUp) {
  Load(SliceScene::kSceneName);
  backend.RunSeconds(1.5f);  // the fruit settles; the blade's first second passes
  FruitBowl* bowl = Bowl();
  Bowl()->Scan();
  ASSERT_EQ(Whole(bowl), 5);
  GameObject* target = GameObject::FindGameObjectsWithTag("Slicable").front();
  const Vector3 at = Camera::main()->WorldToScreenPoint(target->GetComponent<Collider>()->bounds().center);
  Input::FeedMousePosition({at.x, at.y});
  backend.RunFrames(2);  // the sword follows the pointer
  Input::FeedMouseButton(0, true);
  backend.Step();
  Input::FeedMouseButton(0, false);
  const Handle<GameObject> fruit(target);
  EXPECT_TRUE(backend.RunUntil([&] { return fruit.get() == nullptr; }, 30)) << "the chop cuts the fruit";
  backend.RunSeconds(1.0f);
  bowl->Scan();
  EXPECT_EQ(bowl->slices(), 1);
  EXPECT_EQ(bowl->pieceCount(), 2);
  EXPECT_EQ(Whole(bowl), 5) << "a new fruit has been dropped";
  EXPECT_EQ(GameObject::Find("Status")->GetComponent<Text>()->text, "Slices: 1");
}

// Aimed swings, one after another on the same table as a player makes them, at the frame
// rates of a slow phone and a fast screen: every swing cuts something, and nearly every chop
// the fruit it was aimed at (a slash sweeps from the right and may meet another fruit or a
// piece first). The blade is fast and moved by its animation, so it shoves a fruit in the
// step it reaches it; the cut must still run through the fruit, not beside it.
TEST(MeshScenesSwings, AimedSwingsCutWhatTheyMeet) {
  struct Case {
    const char* swing;
    int button;  // 0: chop, 1: slash
    float frameTime;
    int aimedAtLeast;  // of kSwings
  };
  constexpr int kSwings = 12;
  const Case cases[] = {{"chop", 0, 1 / 30.0f, 10},
                        {"slash", 1, 1 / 30.0f, 5},
                        {"chop", 0, 1 / 144.0f, 10},
                        {"slash", 1, 1 / 144.0f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.swing) + " at " + std::to_string(static_cast<int>(1 / c.frameTime + 0.5f)) +
                 " frames a second");
    testing_support::ScratchFolder data{"alley-mesh"};
    Engine engine;
    HeadlessBackend backend{engine, c.frameTime};
    Application::SetPersistentDataPath(data.path());
    // A player's data made before the table is seeded, so the new save's missions draw
    // nothing from the generator the fruit is laid out with.
    PlayerData::Create();
    Screen::SetSize(1280, 720);
    Random::InitState(7);
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildList());
    SceneManager::LoadScene(SliceScene::kSceneName);
    backend.RunFrames(2);
    backend.RunSeconds(1.5f);  // the fruit settles; the blade's first second passes
    Slicer* blade = GameObject::Find("Blade")->GetComponent<Slicer>();
    int aimedCut = 0, somethingCut = 0;
    for (int swing = 0; swing < kSwings; ++swing) {
      // Whole fruit lying on the table (not one flung off it, nor a piece).
      std::vector<GameObject*> whole;
      for (GameObject* go : GameObject::FindGameObjectsWithTag("Slicable")) {
        const MeshFilter* mf = go->GetComponent<MeshFilter>();
        const Vector3 p = go->transform()->position();
        if (mf && mf->sharedMesh && mf->sharedMesh->name() != "Slice" && p.y > SliceScene::kTableTop &&
            p.y < SliceScene::kTableTop + 0.6f && std::abs(p.x) < 2.8f && std::abs(p.z - 0.4f) < 1.3f)
          whole.push_back(go);
      }
      ASSERT_FALSE(whole.empty());
      GameObject* target = whole[static_cast<size_t>(swing) % whole.size()];
      const Vector3 at = Camera::main()->WorldToScreenPoint(target->GetComponent<Collider>()->bounds().center);
      Input::FeedMousePosition({at.x, at.y});
      backend.RunSeconds(0.1f);  // the sword follows the pointer
      const Handle<GameObject> aimed(target);
      Bowl()->Scan();
      const int slices = Bowl()->slices();
      Input::FeedMouseButton(c.button, true);
      backend.Step();
      Input::FeedMouseButton(c.button, false);
      backend.RunSeconds(1.0f);  // the swing, and the blade's cool-down
      backend.RunUntil([&] { return blade->timer() <= 0; }, 200);
      Bowl()->Scan();
      const int cuts = Bowl()->slices() - slices;
      somethingCut += cuts;
      aimedCut += cuts == 1 && aimed.get() == nullptr;
    }
    EXPECT_EQ(somethingCut, kSwings) << "one cut a swing";
    EXPECT_GE(aimedCut, c.aimedAtLeast);
  }
}

// Over the bounds the bowl removes pieces: those that fell off the table first, lowest
// first, then the oldest; whole fruit is never taken.
TEST_F(MeshScenes, ThePileOfPiecesStaysWithinItsBounds) {
  Load(SliceScene::kSceneName);
  FruitBowl* bowl = Bowl();
  bowl->maxPieces = 6;
  bowl->maxTriangles = 1000000;
  std::vector<Handle<GameObject>> pieces;
  auto piece = [&](float y) {
    GameObject* go = GameObject::Create("Piece");
    go->setTag("Slicable");
    go->transform()->setPosition({0, y, 8});  // away from the table's fruit
    go->AddComponent<MeshFilter>(PrimitiveMeshes::Cube());
    pieces.push_back(go);
    bowl->Scan();
  };
  for (float y : {1.2f, 1.3f, 0.2f, 1.4f, 0.1f, 1.5f, 1.6f, 1.7f, 1.8f}) piece(y);
  EXPECT_EQ(bowl->pieceCount(), 6);
  EXPECT_EQ(Whole(bowl), 5);
  backend.Step();  // the sweep
  const bool expectedAlive[] = {false, true, false, true, false, true, true, true, true};
  for (size_t i = 0; i < pieces.size(); ++i)
    EXPECT_EQ(pieces[i].get() != nullptr, expectedAlive[i]) << "piece " << i;
  bowl->maxTriangles = 3 * 12;  // room for three cubes
  bowl->Scan();
  EXPECT_EQ(bowl->pieceCount(), 3);
  EXPECT_LE(bowl->pieceTriangles(), 36);
}

// Space starts the run forward; a turn left at the right moment runs into the first crate,
// which shatters. Running on, the player leaves the room's floor: the run ends with the
// count, and a tap after the pause builds the room anew.
TEST_F(MeshScenes, ARunSmashesACrateEndsAtTheWallAndRunsAgain) {
  Load(ShatterScene::kSceneName);
  ShatterRoom* room = GameObject::Find("Room")->GetComponent<ShatterRoom>();
  ASSERT_EQ(room->crates.size(), static_cast<size_t>(ShatterScene::kCrates));
  Transform* player = GameObject::Find("Player")->transform();
  Explosion* first = room->crates[0].get();
  const Vector3 crate = first->transform()->position() - Vector3(0.1f);  // the block's middle
  auto tap = [&] {
    Input::FeedKey(KeyCode::Space, true);
    backend.Step();
    Input::FeedKey(KeyCode::Space, false);
  };
  tap();  // forward (+z)
  ASSERT_TRUE(backend.RunUntil([&] { return player->position().z >= crate.z; }, 120));
  tap();  // left (-x), straight at the crate
  EXPECT_TRUE(backend.RunUntil([&] { return first->exploded(); }, 120));
  backend.Step();
  EXPECT_EQ(room->smashed(), 1);
  EXPECT_EQ(GameObject::Find("Status")->GetComponent<Text>()->text, "Crates: 1/18");
  EXPECT_TRUE(backend.RunUntil([&] { return room->over(); }, 600)) << "running left forever leaves the room";
  EXPECT_TRUE(GameObject::Find("EndPanel") != nullptr);
  EXPECT_NE(GameObject::Find("Message")->GetComponent<Text>()->text.find("1 of 18 crates smashed"), std::string::npos);
  const Vector3 stopped = player->position();
  backend.RunFrames(5);
  EXPECT_EQ(player->position(), stopped) << "the player stops at the end";

  tap();  // too soon: the end stays a moment
  EXPECT_TRUE(room->over());
  backend.RunSeconds(1.0f);
  tap();
  backend.RunFrames(2);
  ShatterRoom* again = GameObject::Find("Room")->GetComponent<ShatterRoom>();
  EXPECT_FALSE(again->over());
  EXPECT_EQ(again->smashed(), 0);
  EXPECT_EQ(GameObject::Find("Player")->transform()->position(), Vector3(0));
}

// A click or a tap on the room's "Menu" button leaves for the menu, in the run and while
// its end ("Into the wall!") is shown: it is the button's, not a tap that runs again or
// turns the player. A tap anywhere else on the end still runs again.
TEST_F(MeshScenes, TheMenuButtonLeavesTheRoomAndOtherTapsRunAgain) {
  struct Case {
    const char* name;
    bool atTheEnd;
    bool onMenu;  // else on the middle of the screen
    bool mouse;   // else a finger
    const char* scene;  // where it lands
  };
  const Case cases[] = {
      {"a click on Menu in the run", false, true, true, MenuReturn::kMenuScene},
      {"a click on Menu at the end", true, true, true, MenuReturn::kMenuScene},
      {"a tap on Menu at the end", true, true, false, MenuReturn::kMenuScene},
      {"a click elsewhere at the end", true, false, true, ShatterScene::kSceneName},
  };
  std::vector<SceneEntry> list = GameScenes::BuildList();
  for (SceneEntry& entry : list)
    if (entry.name == MenuReturn::kMenuScene) entry.builder = [] { GameObject::Create("MenuMarker"); };
  SceneManager::SetBuildList(list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(ShatterScene::kSceneName);
    ShatterRoom* room = GameObject::Find("Room")->GetComponent<ShatterRoom>();
    Input::FeedKey(KeyCode::Space, true);  // running forward, then left into the wall
    backend.Step();
    Input::FeedKey(KeyCode::Space, false);
    backend.RunFrames(10);
    if (c.atTheEnd) {
      Input::FeedKey(KeyCode::Space, true);
      backend.Step();
      Input::FeedKey(KeyCode::Space, false);
      ASSERT_TRUE(backend.RunUntil([&] { return room->over(); }, 600));
      backend.RunSeconds(1.0f);
    }
    const engine::Handle<ShatterRoom> before(room);
    const Vector2 at = c.onMenu ? GameObject::Find("Menu")->GetComponent<RectTransform>()->worldRect().center()
                                : Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f);
    if (c.mouse) {  // as the window backend gives a click: the button and a touch
      Input::FeedMousePosition(at);
      Input::FeedMouseButton(0, true);
      Input::FeedTouchDown(-1, at, InputKind::Mouse);
      backend.Step();
      Input::FeedMouseButton(0, false);
      Input::FeedTouchUp(-1, at);
    } else {
      Input::FeedTouchDown(0, at);
      backend.Step();
      Input::FeedTouchUp(0, at);
    }
    backend.RunFrames(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.scene);
    if (std::string(c.scene) == ShatterScene::kSceneName) {
      EXPECT_FALSE(before) << "the room was built anew";
      EXPECT_FALSE(GameObject::Find("Room")->GetComponent<ShatterRoom>()->over());
    }
  }
}

// Escape and the "Menu" button go to "MenuScene" only when the build list has it.
TEST_F(MeshScenes, TheWayBackLeadsToTheMenuOnlyWhenThereIsOne) {
  for (bool withMenu : {false, true}) {
    SCOPED_TRACE(withMenu ? "with a menu" : "without a menu");
    std::vector<SceneEntry> list;
    for (SceneEntry& entry : GameScenes::BuildList())
      if (entry.name != MenuReturn::kMenuScene) list.push_back(std::move(entry));
    if (withMenu) list.push_back({MenuReturn::kMenuScene, [] { GameObject::Create("MenuMarker"); }});
    SceneManager::SetBuildList(list);
    for (const char* scene : {SliceScene::kSceneName, ShatterScene::kSceneName}) {
      SCOPED_TRACE(scene);
      Load(scene);
      EXPECT_EQ(GameObject::Find("Menu") != nullptr, withMenu) << "the button shows only with a menu";
      Input::FeedKey(KeyCode::Escape, true);
      backend.Step();
      Input::FeedKey(KeyCode::Escape, false);
      backend.Step();
      EXPECT_EQ(SceneManager::GetActiveScene()->name(), withMenu ? MenuReturn::kMenuScene : scene);
      EXPECT_EQ(GameObject::Find("MenuMarker") != nullptr, withMenu);
    }
  }
}
