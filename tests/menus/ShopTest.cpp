// The shop, headless, frame by frame, on the real shop scene over a plain scene standing in
// for the runner, with goods made here (power-ups at their real prices, characters,
// accessories, themes; one character and one theme whose templates are missing):
//   - the purchase table: what each row shows and what a purchase does to the balances, the
//     goods and the file, for goods the player can pay, is one currency short of, owns,
//     pays in premium only, or cannot have (a template missing);
//   - a purchase refreshes the other rows; the accessories come grouped under their
//     character; rebuilding a list never shows a row twice; a row template that fails;
//   - closing refreshes the loadout only when it is on top, and the keys drive the screen;
//   - a game killed at any point of a purchase's save leaves the balances and the goods
//     together in the file.
// Writes only in a scratch data folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterAccessories.h"
#include "character/Consumable.h"
#include "character/ConsumableDatabase.h"
#include "content/shop/ShopScene.h"
#include "menus/LoadoutControls.h"
#include "menus/ShopItemListItem.h"
#include "menus/ShopList.h"
#include "menus/ShopUI.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "support/FakeLoadout.h"
#include "support/ScratchFolder.h"
#include "support/TestPowerup.h"
#include "track/ThemeData.h"

namespace {

using engine::Addressables;
using engine::Button;
using engine::GameObject;
using engine::Text;

using testing_support::TestPowerup;

using testing_support::FakeLoadout;

struct Good {
  const char* name;
  int cost, premiumCost;
};
struct Price {
  int cost, premiumCost;
};

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    engine::Debug::SetEchoToStderr(false);
    engine::Application::SetPersistentDataPath(folder.path());
    RegisterGoods();
    engine::SceneManager::SetBuildList({{"Base", [] { GameObject::Create("Runner stand-in"); }},
                                        {ShopScene::kSceneName, ShopScene::BuildScene, "Shop", ShopScene::Preparation()}});
    engine::SceneManager::LoadScene("Base");
    PlayerData::Create();
    backend.RunFrames(1);
  }
  void TearDown() override { engine::Debug::SetEchoToStderr(true); }

  void RegisterGoods() {
    auto db = std::make_unique<ConsumableDatabase>("ConsumableDatabase");
    const struct {
      ConsumableType type;
      Good good;
    } kinds[] = {{ConsumableType::COIN_MAG, {"Magnet", 750, 0}},
                 {ConsumableType::SCORE_MULTIPLAYER, {"x2", 750, 0}},
                 {ConsumableType::INVINCIBILITY, {"Invincible", 1500, 5}},
                 {ConsumableType::EXTRALIFE, {"Life", 2000, 5}}};
    for (const auto& k : kinds) {
      GameObject* t = GameObject::CreateTemplate(k.good.name);
      auto* p = t->AddComponent<TestPowerup>();
      p->type = k.type;
      p->label = k.good.name;
      p->price = k.good.cost;
      p->premium = k.good.premiumCost;
      db->consumbales.emplace_back(p);
    }
    Addressables::Register<ConsumableDatabase>("ConsumableDatabase", std::move(db));

    // "Test Runner" is registered under another key: the model loaded by its name is missing.
    // "Plain" has no accessories, so it gets no header.
    Character("Alley Tom", "Alley Tom", {0, 0}, {{"Party Hat", 2000, 0}, {"Diamond Shades", 0, 10}});
    Character("Raccoon", "Raccoon", {3000, 0}, {{"Baseball Cap", 1500, 0}});
    Character("Plain", "Plain", {500, 0}, {});
    Character("TestRunnerModel", "Test Runner", {100, 0}, {{"Test Hood", 100, 0}});

    GameObject* road = GameObject::CreateTemplate("Road");
    Addressables::RegisterTemplate("Road", road);
    GameObject* fishbone = GameObject::CreateTemplate("Fishbone");
    Theme("Day", {0, 0}, "Road", fishbone);
    Theme("Night", {2500, 5}, "Road", fishbone);
    Theme("Broken", {10, 0}, "NoSuchSegment", fishbone);
  }
  void Character(const char* key, const char* name, Price price, std::vector<Good> accessories) {
    GameObject* t = GameObject::CreateTemplate(key);
    auto* c = t->AddComponent<::Character>();
    c->characterName = name;
    c->cost = price.cost;
    c->premiumCost = price.premiumCost;
    for (const Good& g : accessories) {
      GameObject* child = GameObject::Create(g.name, t->transform());
      auto* a = child->AddComponent<CharacterAccessories>();
      a->accessoryName = g.name;
      a->cost = g.cost;
      a->premiumCost = g.premiumCost;
      c->accessories.emplace_back(a);
    }
    Addressables::RegisterTemplate(key, t, {"characters"});
  }
  void Theme(const char* name, Price price, const char* segment, GameObject* fishbone) {
    auto t = std::make_unique<ThemeData>(std::string(name) + "Theme");
    t->themeName = name;
    t->cost = price.cost;
    t->premiumCost = price.premiumCost;
    ThemeZone zone;
    zone.length = 100;
    zone.prefabList.emplace_back(segment);
    t->zones.push_back(zone);
    t->collectiblePrefab = fishbone;
    Addressables::Register<ThemeData>(std::string(name) + "Theme", std::move(t), {"themeData"});
  }

  // The shop over the base scene, its first list built.
  ShopUI* OpenShop() {
    engine::SceneManager::LoadScene(ShopScene::kSceneName, engine::LoadSceneMode::Additive);
    backend.RunFrames(8);
    GameObject* root = GameObject::Find("Shop");
    return root ? root->GetComponent<ShopUI>() : nullptr;
  }
  void Open(ShopUI* ui, const std::string& tab) {
    if (tab == "Power-ups") ui->OpenItemList();
    if (tab == "Characters") ui->OpenCharacterList();
    if (tab == "Accessories") ui->OpenAccessoriesList();
    if (tab == "Themes") ui->OpenThemeList();
    backend.RunFrames(12);  // the accessories come one row a frame
  }
  // The rows of the open list, in order, headers included.
  std::vector<ShopItemListItem*> Rows(ShopUI* ui) {
    std::vector<ShopItemListItem*> out;
    engine::Transform* t = ui->openList()->listRoot->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* row = t->GetChild(i)->gameObject();
      if (row->activeSelf() && !row->isMarkedForDestroy()) out.push_back(row->GetComponent<ShopItemListItem>());
    }
    return out;
  }
  std::vector<std::string> Names(ShopUI* ui) {
    std::vector<std::string> out;
    for (ShopItemListItem* r : Rows(ui)) out.push_back(r->nameText->text + (r->buyButton ? "" : ":header"));
    return out;
  }
  ShopItemListItem* Row(ShopUI* ui, const std::string& name) {
    for (ShopItemListItem* r : Rows(ui))
      if (r->buyButton && r->nameText->text == name) return r;
    return nullptr;
  }
  // The record as the next start would find it.
  void Restart() {
    PlayerData::DestroyInstance();
    PlayerData::Create();
  }
  static bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  testing_support::ScratchFolder folder{"alley-shop"};
  engine::Engine engine;
  engine::HeadlessBackend backend{engine};
};

// What each row shows and what pressing its button does, from the balances the player has.
TEST_F(ShopTest, PurchaseTable) {
  struct Case {
    const char* what;
    const char* tab;
    const char* good;
    int coins, premium;
    bool buyable;            // the button is usable and a press buys
    const char* caption;     // the button's caption
    bool coinsRed, premiumRed;
    int coinsAfter, premiumAfter;
  } cases[] = {
      {"exactly the fishbones", "Power-ups", "Magnet", 750, 0, true, "Buy", false, false, 0, 0},
      {"one fishbone short", "Power-ups", "Magnet", 749, 3, false, "Buy", true, false, 749, 3},
      {"both prices at once", "Power-ups", "Invincible", 1600, 5, true, "Buy", false, false, 100, 0},
      {"one premium short", "Power-ups", "Invincible", 1500, 4, false, "Buy", false, true, 1500, 4},
      {"premium only", "Accessories", "Diamond Shades", 0, 10, true, "Buy", false, false, 0, 0},
      {"premium only, short", "Accessories", "Diamond Shades", 5000, 9, false, "Buy", false, true, 5000, 9},
      {"a character", "Characters", "Raccoon", 3000, 1, true, "Buy", false, false, 0, 1},
      {"owned, and affordable again", "Characters", "Alley Tom", 9000, 9, false, "Owned", false, false, 9000, 9},
      {"a theme for both prices", "Themes", "Night", 2500, 6, true, "Buy", false, false, 0, 1},
      {"owned theme", "Themes", "Day", 9000, 9, false, "Owned", false, false, 9000, 9},
      {"character template missing", "Characters", "Test Runner", 9000, 9, false, "Unavailable", false, false, 9000, 9},
      {"its accessory too", "Accessories", "Test Hood", 9000, 9, false, "Unavailable", false, false, 9000, 9},
      {"theme segment missing", "Themes", "Broken", 9000, 9, false, "Unavailable", false, false, 9000, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    PlayerData* pd = PlayerData::instance();
    pd->characters = {"Alley Tom"};
    pd->themes = {"Day"};
    pd->characterAccessories.clear();
    pd->consumables.clear();
    pd->coins = c.coins;
    pd->premium = c.premium;
    ASSERT_TRUE(pd->Save());
    ShopUI* ui = OpenShop();
    ASSERT_NE(ui, nullptr);
    {
      // The top bar's balances show the two numbers and nothing else (no copy of the text
      // they were built with).
      engine::Transform* bar = ui->coinCounter->transform();
      while (bar && bar->gameObject()->name() != "Balances") bar = bar->parent();
      ASSERT_NE(bar, nullptr);
      std::vector<Text*> texts;
      bar->gameObject()->GetComponentsInChildren<Text>(texts, false);
      std::vector<std::string> shown;
      for (const Text* t : texts) shown.push_back(t->text);
      EXPECT_EQ(shown, (std::vector<std::string>{std::to_string(c.coins), std::to_string(c.premium)}));
    }
    Open(ui, c.tab);
    ShopItemListItem* row = Row(ui, c.good);
    ASSERT_NE(row, nullptr) << "no row for " << c.good;
    EXPECT_EQ(row->buyButton->interactable(), c.buyable);
    EXPECT_EQ(row->buyCaption()->text, c.caption);
    EXPECT_EQ(row->pricetext->color == ShopList::k_UnaffordableColor, c.coinsRed);
    EXPECT_EQ(row->premiumText->color == ShopList::k_UnaffordableColor, c.premiumRed);
    const bool premiumShown = row->premiumText->transform()->parent()->gameObject()->activeSelf();
    EXPECT_EQ(premiumShown, row->premiumText->text != "0" && !row->premiumText->text.empty());

    row->buyButton->Press();  // a refused press: nothing at all happens
    backend.RunFrames(3);
    EXPECT_EQ(pd->coins, c.coinsAfter);
    EXPECT_EQ(pd->premium, c.premiumAfter);

    // On the next start the file holds the same balances, and the good when it was bought.
    Restart();
    pd = PlayerData::instance();
    EXPECT_EQ(pd->coins, c.coinsAfter);
    EXPECT_EQ(pd->premium, c.premiumAfter);
    const std::string tab = c.tab;
    bool held = false;
    if (tab == "Power-ups") held = pd->consumables.count(std::string(c.good) == "Magnet" ? ConsumableType::COIN_MAG
                                                                                        : ConsumableType::INVINCIBILITY);
    if (tab == "Characters") held = Has(pd->characters, c.good);
    if (tab == "Themes") held = Has(pd->themes, c.good);
    if (tab == "Accessories")
      held = Has(pd->characterAccessories, std::string(c.good == std::string("Test Hood") ? "Test Runner:" : "Alley Tom:") + c.good);
    const bool ownedBefore = std::string(c.caption) == "Owned";
    EXPECT_EQ(held, c.buyable || ownedBefore);

    engine::SceneManager::UnloadSceneAsync(ShopScene::kSceneName);
    backend.RunFrames(2);
  }
}

// A purchase refused by the shop itself (a press that bypasses the button, as the keys
// could): it says why in the log and takes nothing.
TEST_F(ShopTest, ARefusedPurchaseSaysWhyAndTakesNothing) {
  PlayerData* pd = PlayerData::instance();
  pd->coins = 9000;
  pd->premium = 9;
  ShopUI* ui = OpenShop();
  Open(ui, "Characters");
  struct Case {
    const char* good;
    const char* why;
  } cases[] = {{"Test Runner", "\"Test Runner\" cannot be bought: its template \"Test Runner\" is not in the game"},
               {"Alley Tom", "\"Alley Tom\" cannot be bought: it is owned already"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.good);
    engine::Debug::ClearLines();
    const size_t owned = pd->characters.size();
    Row(ui, c.good)->buyButton->onClick.Invoke();
    EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, c.why));
    EXPECT_EQ(pd->coins, 9000);
    EXPECT_EQ(pd->premium, 9);
    EXPECT_EQ(pd->characters.size(), owned);
  }
  Open(ui, "Themes");
  engine::Debug::ClearLines();
  Row(ui, "Broken")->buyButton->onClick.Invoke();
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning,
                                    "\"Broken\" cannot be bought: its segment template \"NoSuchSegment\" is not in the game"));
  EXPECT_FALSE(Has(pd->themes, "Broken"));
  EXPECT_EQ(pd->coins, 9000);
}

// After a power-up purchase its count goes up by one, and every row whose price the
// player can no longer pay is disabled.
TEST_F(ShopTest, APurchaseRefreshesEveryRow) {
  PlayerData* pd = PlayerData::instance();
  pd->coins = 2250;
  pd->premium = 5;
  ShopUI* ui = OpenShop();
  ASSERT_EQ(Names(ui), (std::vector<std::string>{"Magnet", "x2", "Invincible", "Life"}));
  for (const char* n : {"Magnet", "x2", "Invincible", "Life"}) EXPECT_TRUE(Row(ui, n)->buyButton->interactable()) << n;
  EXPECT_EQ(Row(ui, "Magnet")->countText->text, "0");
  Row(ui, "Magnet")->buyButton->Press();
  EXPECT_EQ(Row(ui, "Magnet")->countText->text, "1");
  EXPECT_EQ(pd->coins, 1500);
  EXPECT_TRUE(Row(ui, "Magnet")->buyButton->interactable());
  EXPECT_TRUE(Row(ui, "Invincible")->buyButton->interactable());
  EXPECT_FALSE(Row(ui, "Life")->buyButton->interactable());
  EXPECT_EQ(Row(ui, "Life")->pricetext->color, ShopList::k_UnaffordableColor);
  Row(ui, "Magnet")->buyButton->Press();
  EXPECT_EQ(Row(ui, "Magnet")->countText->text, "2");
  EXPECT_FALSE(Row(ui, "Invincible")->buyButton->interactable()) << "750 fishbones left";
  EXPECT_EQ(pd->consumables[ConsumableType::COIN_MAG], 2);
}

// The accessories come grouped under their character, in registry order; a character
// without accessories has no header. Re-opening a tab before its rows have come, or
// switching back and forth, never shows a row twice.
TEST_F(ShopTest, AccessoriesAreGroupedAndRowsNeverDouble) {
  ShopUI* ui = OpenShop();
  Open(ui, "Accessories");
  const std::vector<std::string> grouped = {"Alley Tom:header", "Party Hat",  "Diamond Shades",
                                            "Raccoon:header",   "Baseball Cap", "Test Runner:header", "Test Hood"};
  EXPECT_EQ(Names(ui), grouped);
  ui->OpenAccessoriesList();
  backend.RunFrames(2);
  ui->OpenThemeList();
  ui->OpenAccessoriesList();
  backend.RunFrames(1);
  ui->OpenAccessoriesList();
  backend.RunFrames(12);
  EXPECT_EQ(Names(ui), grouped);
  EXPECT_EQ(ui->openList()->rowCount(), 4u);

  ui->OpenCharacterList();
  ui->OpenCharacterList();
  backend.RunFrames(3);
  EXPECT_EQ(Names(ui), (std::vector<std::string>{"Alley Tom", "Raccoon", "Plain", "Test Runner"}));
}

// A row template that cannot be made: the list's warning names it, the list shows no row,
// and the shop goes on.
TEST_F(ShopTest, ARowThatCannotBeMadeIsSkippedWithAWarning) {
  Addressables::SetFailing(ShopScene::kRowTemplate);
  engine::Debug::ClearLines();
  ShopUI* ui = OpenShop();
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "Unable to load item shop list ShopRow."));
  EXPECT_TRUE(Rows(ui).empty());
  Open(ui, "Themes");
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "Unable to load theme shop list ShopRow."));
  Addressables::ClearControls();
  Open(ui, "Themes");
  EXPECT_EQ(Names(ui), (std::vector<std::string>{"Day", "Night", "Broken"}));
}

// Closing unloads the shop and refreshes the loadout when it is the top screen; from
// any other screen (the result screen) nothing is refreshed.
TEST_F(ShopTest, ClosingRefreshesTheLoadoutOnlyWhenItIsOnTop) {
  FakeLoadout* loadout = GameObject::Create("Loadout")->AddComponent<FakeLoadout>();
  for (bool onTop : {true, false}) {
    SCOPED_TRACE(onTop);
    LoadoutControls::SetOnTop(onTop ? loadout : nullptr);
    loadout->refreshed = 0;
    ShopUI* ui = OpenShop();
    ASSERT_NE(ui, nullptr);
    ui->CloseScene();
    ui->CloseScene();  // a second press while it unloads changes nothing
    backend.RunFrames(2);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(ShopScene::kSceneName), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("Base"), nullptr);
    EXPECT_EQ(loadout->refreshed, onTop ? 1 : 0);
  }
}

// Two quick presses of a "Shop" button open one shop: a request while it is on its way, or
// open, is ignored; once closed it opens again.
TEST_F(ShopTest, QuickPressesOpenOneShop) {
  EXPECT_FALSE(ShopUI::isOpenOrLoading());
  ASSERT_TRUE(ShopUI::LoadOver());
  EXPECT_TRUE(ShopUI::isOpenOrLoading());
  ShopUI::LoadOver();
  backend.RunFrames(1);
  ShopUI::LoadOver();
  backend.RunFrames(4);
  int shops = 0;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    shops += engine::SceneManager::GetSceneAt(i)->name() == ShopScene::kSceneName;
  EXPECT_EQ(shops, 1);
  GameObject::Find("Shop")->GetComponent<ShopUI>()->CloseScene();
  backend.RunFrames(2);
  EXPECT_FALSE(ShopUI::isOpenOrLoading());
  ShopUI::LoadOver();
  backend.RunFrames(4);
  EXPECT_NE(engine::SceneManager::GetSceneByName(ShopScene::kSceneName), nullptr);
}

// The keys: Right opens the next tab, Down and Return buy the highlighted row, Escape
// closes the shop.
TEST_F(ShopTest, KeysSwitchTabsBuyAndClose) {
  PlayerData::instance()->coins = 800;
  ShopUI* ui = OpenShop();
  auto press = [&](engine::KeyCode k) {
    engine::Input::FeedKey(k, true);
    backend.RunFrames(1);
    engine::Input::FeedKey(k, false);
    backend.RunFrames(1);
  };
  press(engine::KeyCode::DownArrow);  // the first usable buy button: the magnet
  press(engine::KeyCode::Return);
  EXPECT_EQ(PlayerData::instance()->consumables[ConsumableType::COIN_MAG], 1);
  press(engine::KeyCode::RightArrow);
  EXPECT_EQ(ui->openList(), ui->characterList.get());
  press(engine::KeyCode::LeftArrow);
  press(engine::KeyCode::LeftArrow);
  EXPECT_EQ(ui->openList(), ui->themeList.get()) << "the tabs wrap round";
  press(engine::KeyCode::Escape);
  backend.RunFrames(1);
  EXPECT_EQ(engine::SceneManager::GetSceneByName(ShopScene::kSceneName), nullptr);
}

// The game is killed (no clean-up of any kind) at each step of a purchase's save: the next
// start finds the balances and the goods together, from before the purchase or after it.
TEST_F(ShopTest, AKilledPurchaseLeavesBalancesAndGoodsTogether) {
  const SaveFile::Stage stages[] = {SaveFile::Stage::WriteTemp, SaveFile::Stage::SyncTemp,
                                    SaveFile::Stage::MakeBackup, SaveFile::Stage::Rename,
                                    SaveFile::Stage::SyncFolder};
  for (const char* tab : {"Characters", "Power-ups"}) {
    for (SaveFile::Stage stage : stages) {
      SCOPED_TRACE(std::string(tab) + " " + std::to_string(static_cast<int>(stage)));
      PlayerData* pd = PlayerData::instance();
      pd->characters = {"Alley Tom"};
      pd->consumables.clear();
      pd->coins = 3100;
      pd->premium = 2;
      ASSERT_TRUE(pd->Save());
      ShopUI* ui = OpenShop();
      ASSERT_NE(ui, nullptr);
      Open(ui, tab);
      const char* good = std::string(tab) == "Characters" ? "Raccoon" : "Magnet";
      ShopItemListItem* row = Row(ui, good);
      ASSERT_NE(row, nullptr);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        SaveFile::SetStageHook([stage](SaveFile::Stage s) {
          if (s == stage) ::_exit(0);
          return true;
        });
        row->buyButton->Press();
        ::_exit(3);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

      Restart();
      const PlayerData* next = PlayerData::instance();
      const bool bought = next->coins != 3100;
      const bool held = std::string(tab) == "Characters" ? Has(next->characters, "Raccoon")
                                                          : next->consumables.count(ConsumableType::COIN_MAG) > 0;
      EXPECT_EQ(bought, held) << "coins " << next->coins;
      EXPECT_EQ(next->coins, bought ? (std::string(tab) == "Characters" ? 100 : 2350) : 3100);
      EXPECT_EQ(next->premium, 2);
      EXPECT_EQ(bought, stage == SaveFile::Stage::SyncFolder) << "only a save that renamed its file is kept";
      engine::SceneManager::UnloadSceneAsync(ShopScene::kSceneName);
      backend.RunFrames(2);
    }
  }
}

}  // namespace
