#include "content/shop/ShopScene.h"

// Sections: the row and header templates; the screen (top bar, tabs, lists, close).

#include <string>

#include "character/ConsumableDatabase.h"
#include "content/menus/MenuWidgets.h"
#include "content/runner/RunScreenArt.h"
#include "content/runner/RunnerScene.h"
#include "flow/RegistryLoader.h"
#include "menus/ShopAccessoriesList.h"
#include "menus/ShopCharacterList.h"
#include "menus/ShopItemList.h"
#include "menus/ShopItemListItem.h"
#include "menus/ShopThemeList.h"
#include "menus/ShopUI.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;
using W = MenuWidgets;

namespace {

constexpr Color kCard{0.97f, 0.94f, 0.87f, 1.0f};
constexpr float kRowHeight = 108;     // canvas units
constexpr float kHeaderHeight = 62;
constexpr float kTopBar = 96;         // the title and the balances
constexpr float kTabsHeight = 68;
constexpr float kBottomBar = 104;     // the close button

// A rectangle stretched over its parent between the offsets (left-bottom, right-top).
RectTransform* Stretch(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                       Vector2 offsetMax) {
  // The offsets come last because they are measured from the anchors. A positive offsetMin and a
  // negative offsetMax move the edges inward, so {110, 8} and {-206, 0} leave 110 units free on
  // the left, 8 below and 206 on the right.
  RectTransform* r = RectTransform::Create(name, parent);
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = {0.5f, 0.5f};
  r->setOffsetMin(offsetMin);
  r->setOffsetMax(offsetMax);
  return r;
}

// Adds a picture that keeps its proportions and lets presses through to what lies behind it. The
// sprite may be null, as it is for the row's icon, which starts empty.
Image* Picture(RectTransform* r, const SpritePtr& sprite) {
  Image* img = r->gameObject()->AddComponent<Image>();
  img->sprite = sprite;
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

// ---- the row and header templates ----

GameObject* RowTemplate() {
  // The list's column controls the size of its children, so the preferred height on the
  // LayoutElement is what gives a row its 108 units. The 600 width in sizeDelta is replaced by the
  // width of the column.
  GameObject* root = GameObject::CreateTemplate(ShopScene::kRowTemplate);
  RectTransform* r = RectTransform::GetOrAdd(root);
  r->anchorMin = r->anchorMax = r->pivot = {0.5f, 1};
  r->sizeDelta = {600, kRowHeight};
  root->AddComponent<LayoutElement>()->preferredHeight = kRowHeight;
  Transform* t = root->transform();
  // The card does not take the pointer, so a drag that starts on a row reaches the list's view and
  // scrolls it.
  W::Panel(W::Fill("Card", t), kCard)->raycastTarget = false;
  ShopItemListItem* item = root->AddComponent<ShopItemListItem>();

  RectTransform* icon = W::Box("Icon", t, {0, 0.5f}, {14, 0}, {80, 80});
  // With the pivot on its left edge the picture spans 14 to 94, which keeps it clear of the texts
  // that begin at 110.
  icon->pivot = {0, 0.5f};
  item->icon = Picture(icon, nullptr);
  item->iconLetter = W::Label(W::Fill("Letter", icon->transform()), "", 46, TextAnchor::MiddleCenter, W::kInk);
  // The owned count, a dark badge on the picture's lower right corner.
  RectTransform* badge = W::Box("Count", icon->transform(), {1, 0}, {12, -8}, {46, 34});
  // Pinned by its own lower right corner, the badge sticks out 12 units to the right of the
  // picture and 8 below it. Its right edge is then at 94 + 12 = 106, still short of the name at
  // 110.
  badge->pivot = {1, 0};
  W::Panel(badge, {0.12f, 0.14f, 0.2f, 1})->raycastTarget = false;
  item->countText = W::Label(W::Box("CountText", badge->transform(), {0.5f, 0.5f}, {0, 0}, {46, 34}), "0", 24,
                             TextAnchor::MiddleCenter, Color::white());

  // The name over the prices, between the picture and the button.
  item->nameText = W::Label(Stretch("Name", t, {0, 0.5f}, {1, 1}, {110, -2}, {-206, -8}), "", 30,
                            TextAnchor::MiddleLeft, W::kInk);
  item->nameText->wrap = false;
  // Prices fill the lower half of the row and the name the upper half. The 206 units kept free on
  // the right hold the button: 180 wide, 14 from the edge, and 12 of gap.
  RectTransform* prices = Stretch("Prices", t, {0, 0}, {1, 0.5f}, {110, 8}, {-206, 0});
  Transform* p = prices->transform();
  Image* bone = Picture(W::Box("FishboneIcon", p, {0, 0.5f}, {0, 0}, {34, 34}), RunScreenArt::Fishbone());
  bone->color = {0.35f, 0.33f, 0.3f, 1};  // the white bone, darkened to read on the card
  RectTransform* price = W::Box("Price", p, {0, 0.5f}, {40, 0}, {120, 40});
  price->pivot = {0, 0.5f};
  item->pricetext = W::Label(price, "0", 28, TextAnchor::MiddleLeft, ShopList::k_PriceColor);
  // The gem and its amount share this parent, so switching the parent off hides both together.
  RectTransform* premiumGroup = W::Box("PremiumGroup", p, {0, 0.5f}, {150, 0}, {150, 40});
  premiumGroup->pivot = {0, 0.5f};
  Picture(W::Box("PremiumIcon", premiumGroup->transform(), {0, 0.5f}, {0, 0}, {30, 30}), RunScreenArt::Premium())
      ->rectTransform()
      ->pivot = {0, 0.5f};
  RectTransform* premium = W::Box("PremiumPrice", premiumGroup->transform(), {0, 0.5f}, {36, 0}, {110, 40});
  premium->pivot = {0, 0.5f};
  item->premiumText = W::Label(premium, "0", 28, TextAnchor::MiddleLeft, ShopList::k_PriceColor);

  Button* buy = W::MakeButton("Buy", t, {1, 0.5f}, {-14, 0}, {180, 72}, "Buy", [] {});
  buy->onClick.RemoveAllListeners();  // the list binds the purchase
  buy->rectTransform()->pivot = {1, 0.5f};
  buy->colors.disabledColor = {0.55f, 0.55f, 0.55f, 0.6f};
  item->buyButton = buy;
  return root;
}

GameObject* HeaderTemplate() {
  GameObject* root = GameObject::CreateTemplate(ShopScene::kHeaderTemplate);
  RectTransform* r = RectTransform::GetOrAdd(root);
  r->anchorMin = r->anchorMax = r->pivot = {0.5f, 1};
  r->sizeDelta = {600, kHeaderHeight};
  root->AddComponent<LayoutElement>()->preferredHeight = kHeaderHeight;
  ShopItemListItem* item = root->AddComponent<ShopItemListItem>();
  RectTransform* rule = Stretch("Rule", root->transform(), {0, 0}, {1, 0}, {4, 6}, {-4, 9});
  W::Panel(rule, W::kAccent)->raycastTarget = false;
  // Labels the game rewrites are plain: a drop shadow would keep the text it was made with.
  item->nameText = W::Label(Stretch("Name", root->transform(), {0, 0}, {1, 1}, {8, 10}, {-8, 0}), "", 32,
                            TextAnchor::LowerLeft, W::kAccent);
  return root;
}

// ---- the screen ----

// One list: its own scrolling view over a column of rows, and a line for when it has none.
template <class L>
L* MakeList(const char* name, Transform* area, const char* empty) {
  // The views all fill the same area and lie over one another, so one at most should be active at
  // a time.
  RectTransform* view = W::Fill(name, area);
  view->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 0};  // catches drags between the rows
  ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 40;
  // Anchored and pivoted at the top, the column keeps its first row in place and grows downward. A
  // zero sizeDelta width means exactly as wide as the view.
  RectTransform* content = RectTransform::Create("Rows", view->transform());
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 0};
  VerticalLayoutGroup* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->spacing = 10;
  column->childControlWidth = true;
  column->childForceExpandWidth = true;
  column->childControlHeight = true;
  column->padding.bottom = 10;
  // The scroll range depends on this height, which the fitter takes from the rows. Three rows give
  // 3 x 108 + 2 x 10 of spacing + 10 of padding = 354 units.
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;

  L* list = view->gameObject()->template AddComponent<L>();
  // The key is looked up in the catalog, so the row template has to be registered before the list
  // makes rows. Build sees to that at its start.
  list->prefabItem = AssetReference(ShopScene::kRowTemplate);
  list->listRoot = content;
  // The notice hangs on the view and not on the column, so the layout does not treat it as a row
  // and it does not scroll.
  Text* none = W::Label(W::Box("Empty", view->transform(), {0.5f, 0.6f}, {0, 0}, {640, 120}), empty, 30,
                        TextAnchor::MiddleCenter, W::kSoftText);
  none->wrap = true;
  none->gameObject()->SetActive(false);
  list->emptyNotice = none->gameObject();
  view->gameObject()->SetActive(false);  // ShopUI opens one
  return list;
}

}  // namespace

// Makes both templates afresh without asking the catalog. Callers that just want them present test
// Contains first, as Preparation and Build do.
void ShopScene::RegisterTemplates() {
  Addressables::RegisterTemplate(kRowTemplate, RowTemplate());
  Addressables::RegisterTemplate(kHeaderTemplate, HeaderTemplate());
}

std::vector<std::function<void()>> ShopScene::Preparation() {
  return {[] {
    if (!Addressables::Contains(kRowTemplate) || !Addressables::Contains(kHeaderTemplate)) RegisterTemplates();
  }};
}

ShopUI* ShopScene::Build() {
  if (!Addressables::Contains(kRowTemplate) || !Addressables::Contains(kHeaderTemplate)) RegisterTemplates();
  // The shop lists the registries: they load once per engine, on the persistent host.
  RegistryLoader::LoadRegistries();

  GameObject* root = GameObject::Create("Shop");
  ShopUI* ui = root->AddComponent<ShopUI>();
  ui->consumableDatabase = dynamic_cast<ConsumableDatabase*>(Addressables::Peek(RunnerScene::kConsumableDatabaseKey));
  ui->homeScene = RunnerScene::kSceneName;
  ui->tabColor = W::kQuiet;
  ui->openTabColor = W::kAccent;
  ui->tabTextColor = Color::white();
  ui->openTabTextColor = W::kInk;

  Transform* c = W::Canvas("ShopCanvas", kSortingOrder);
  W::Panel(W::Fill("Backdrop", c), W::kBackdrop);  // opaque, and it takes every press

  // ---- top bar: the title and the balances ----
  RectTransform* top = Stretch("Top", c, {0, 1}, {1, 1}, {24, -kTopBar}, {-24, 0});
  W::ShadowLabel(Stretch("Title", top->transform(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}), "SHOP", 58,
                 TextAnchor::MiddleLeft, W::kAccent);
  RectTransform* balances = Stretch("Balances", top->transform(), {0.4f, 0}, {1, 1}, {0, 0}, {0, 0});
  Transform* b = balances->transform();
  // From the right edge: the premium count, its gem, the fishbone count, its bone.
  Picture(W::Box("FishboneIcon", b, {1, 0.5f}, {-340, 0}, {44, 44}), RunScreenArt::Fishbone());
  ui->coinCounter = W::Label(W::Box("Coins", b, {1, 0.5f}, {-164, 0}, {170, 60}), "0", 36, TextAnchor::MiddleLeft,
                             Color::white());
  Picture(W::Box("PremiumIcon", b, {1, 0.5f}, {-116, 0}, {40, 40}), RunScreenArt::Premium());
  ui->premiumCounter = W::Label(W::Box("Premium", b, {1, 0.5f}, {0, 0}, {110, 60}), "0", 36,
                                TextAnchor::MiddleLeft, Color::white());

  // ---- the tabs ----
  RectTransform* tabs = Stretch("Tabs", c, {0, 1}, {1, 1}, {20, -kTopBar - kTabsHeight}, {-20, -kTopBar});
  HorizontalLayoutGroup* row = tabs->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 10;
  row->childControlWidth = row->childControlHeight = true;
  row->childForceExpandWidth = row->childForceExpandHeight = true;
  struct Tab {
    const char* name;
    const char* caption;
    void (*open)(ShopUI&);
  };
  const Tab tabList[] = {
      {"PowerupsTab", "Power-ups", [](ShopUI& s) { s.OpenItemList(); }},
      {"CharactersTab", "Characters", [](ShopUI& s) { s.OpenCharacterList(); }},
      {"AccessoriesTab", "Accessories", [](ShopUI& s) { s.OpenAccessoriesList(); }},
      {"ThemesTab", "Themes", [](ShopUI& s) { s.OpenThemeList(); }},
  };
  for (const Tab& tab : tabList) {
    Button* button = W::MakeButton(tab.name, tabs->transform(), {0.5f, 0.5f}, {0, 0}, {150, kTabsHeight}, tab.caption,
                                   W::On<ShopUI>(ui, tab.open), W::Style::Secondary);
    W::CaptionOf(button)->fontSize = 25;
    ui->tabs.emplace_back(button);
  }

  // ---- the lists ----
  RectTransform* area = Stretch("Lists", c, {0, 0}, {1, 1}, {20, kBottomBar}, {-20, -kTopBar - kTabsHeight - 14});
  Transform* a = area->transform();
  ui->itemList = MakeList<ShopItemList>("PowerupList", a, "No power-ups are on sale.");
  ui->characterList = MakeList<ShopCharacterList>("CharacterList", a, "No characters are on sale.");
  ShopAccessoriesList* accessories =
      MakeList<ShopAccessoriesList>("AccessoryList", a, "No character has accessories to sell.");
  accessories->headerPrefab = AssetReference(kHeaderTemplate);
  ui->accessoriesList = accessories;
  ui->themeList = MakeList<ShopThemeList>("ThemeList", a, "No themes are on sale.");

  // ---- close, and the keys' outline ----
  ui->closeButton = W::MakeButton("Close", c, {0.5f, 0}, {0, 16}, {360, 76}, "Close",
                                  W::On<ShopUI>(ui, [](ShopUI& s) { s.CloseScene(); }));
  RectTransform* hl = W::Highlight(c);
  ui->highlight = hl;
  return ui;
}
