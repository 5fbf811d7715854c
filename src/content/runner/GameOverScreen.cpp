#include "content/runner/GameOverScreen.h"

// Sections: helpers; the run; the missions; the table; the buttons; the panels and keys.

#include <functional>
#include <string>

#include "content/menus/MenuWidgets.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/RunnerScene.h"
#include "content/runner/MenuPanels.h"
#include "content/runner/OrientationLayout.h"
#include "flow/GameOverState.h"
#include "menus/Leaderboard.h"
#include "menus/MissionUI.h"
#include "minis/ButtonNavigator.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;
using W = MenuWidgets;
using P = OrientationLayout::Placement;

void GameOverScreen::Build(GameOverState* state) {
  Transform* c = W::Canvas("GameOverCanvas", 10);
  GameObject* canvasObj = c->gameObject();
  state->canvas = canvasObj;
  W::Panel(W::Fill("Backdrop", c), W::kBackdrop)->raycastTarget = false;
  auto* layout = canvasObj->AddComponent<OrientationLayout>();

  // ---- the run ----
  RectTransform* run = W::Box("Run", c, {0.5f, 1}, {0, -30}, {620, 300});
  layout->Add(run, P{{0.5f, 1}, {0, -30}, {620, 300}}, P{{0, 0.5f}, {40, 130}, {560, 300}});
  Transform* r = run->transform();
  W::ShadowLabel(W::Box("Title", r, {0.5f, 1}, {0, 0}, {600, 76}), "GAME OVER", 60, TextAnchor::MiddleCenter, W::kAccent);
  W::Label(W::Box("ScoreCaption", r, {0.5f, 1}, {0, -86}, {600, 36}), "SCORE", 26, TextAnchor::MiddleCenter, W::kSoftText);
  state->scoreDisplay = W::Label(W::Box("Score", r, {0.5f, 1}, {0, -118}, {600, 110}), "0", 92, TextAnchor::MiddleCenter);
  state->runDisplay = W::Label(W::Box("RunLine", r, {0.5f, 1}, {0, -232}, {600, 44}), "", 30, TextAnchor::MiddleCenter,
                               W::kSoftText);

  // ---- the missions ----
  RectTransform* missions = W::Box("Missions", c, {0.5f, 1}, {0, -340}, {620, 190});
  layout->Add(missions, P{{0.5f, 1}, {0, -340}, {620, 190}}, P{{0, 0.5f}, {40, -130}, {560, 190}});
  W::Panel(missions, W::kPanel)->raycastTarget = false;
  W::Label(W::Box("Caption", missions->transform(), {0.5f, 1}, {0, -8}, {580, 36}), "MISSIONS", 24,
           TextAnchor::MiddleCenter, W::kSoftText);
  for (int i = 0; i < 3; ++i) {
    Text* line = W::Label(W::Box("Mission", missions->transform(), {0, 1}, {20, -48.0f - 44.0f * static_cast<float>(i)},
                                 {0, 42}),
                          "", 24, TextAnchor::MiddleLeft);
    // The line spans the box whatever the box's width.
    RectTransform* lr = line->rectTransform();
    lr->anchorMin = {0, 1};
    lr->anchorMax = {1, 1};
    lr->sizeDelta = {-40, 42};
    lr->anchoredPosition = {0, -48.0f - 44.0f * static_cast<float>(i)};
    lr->pivot = {0.5f, 1};
    line->wrap = false;
    state->missionLines.emplace_back(line);
  }

  // ---- the table ----
  constexpr float kRow = 36;
  constexpr float kTableHeight = (kMiniRows + 1) * kRow;
  RectTransform* table = W::Box("Table", c, {0.5f, 1}, {0, -552}, {620, kTableHeight + 44});
  layout->Add(table, P{{0.5f, 1}, {0, -552}, {620, kTableHeight + 44}},
              P{{1, 0.5f}, {-40, 92}, {600, kTableHeight + 44}});
  W::Label(W::Box("Caption", table->transform(), {0.5f, 1}, {0, 0}, {600, 38}), "BEST RUNS  \xC2\xB7  tap your name to change it",
           22, TextAnchor::MiddleCenter, W::kSoftText);
  RectTransform* rows = W::Box("Entries", table->transform(), {0.5f, 1}, {0, -42}, {600, kTableHeight});
  auto* column = rows->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->childAlignment = TextAnchor::UpperCenter;
  // The table lives on the screen, so Open and Close are never called on it.
  state->miniLeaderboard = MenuPanels::Rows(table->gameObject(), rows->transform(), kMiniRows, 600, kRow, true);
  state->miniLeaderboard->forcePlayerDisplay = false;

  // ---- the buttons ----
  struct Action {
    const char* name;
    std::function<void()> press;
    W::Style style;
    P portrait, landscape;
  };
  const Vector2 big{300, 84}, small{300, 70};
  const Action list[] = {
      {"Run again", W::On<GameOverState>(state, [](GameOverState& s) { s.RunAgain(); }), W::Style::Primary,
       P{{0.5f, 0}, {-160, 126}, big}, P{{1, 0}, {-354, 118}, {290, 84}}},
      {"Loadout", W::On<GameOverState>(state, [](GameOverState& s) { s.GoToLoadout(); }), W::Style::Primary,
       P{{0.5f, 0}, {160, 126}, big}, P{{1, 0}, {-40, 118}, {290, 84}}},
      {"Leaderboard", W::On<GameOverState>(state, [](GameOverState& s) { s.OpenLeaderboard(); }), W::Style::Secondary,
       P{{0.5f, 0}, {-160, 40}, small}, P{{1, 0}, {-354, 36}, {290, 70}}},
      {"Shop", W::On<GameOverState>(state, [](GameOverState& s) { s.GoToStore(); }), W::Style::Secondary,
       P{{0.5f, 0}, {160, 40}, small}, P{{1, 0}, {-40, 36}, {290, 70}}},
  };
  for (const Action& a : list) {
    Button* b = W::MakeButton(a.name, c, a.portrait.anchor, a.portrait.position, a.portrait.size, a.name, a.press, a.style);
    layout->Add(b->rectTransform(), a.portrait, a.landscape);
    state->screenButtons.emplace_back(b);
  }
  // The best run kept as a replay, watched (shown when there is one).
  const P watchPortrait{{0.5f, 0}, {0, 222}, {620, 62}}, watchLandscape{{0, 0}, {40, 36}, {560, 70}};
  Button* watch = W::MakeButton("WatchBest", c, watchPortrait.anchor, watchPortrait.position, watchPortrait.size,
                                "Watch the best run", W::On<GameOverState>(state, [](GameOverState& s) { s.WatchBest(); }),
                                W::Style::Secondary);
  layout->Add(watch->rectTransform(), watchPortrait, watchLandscape);
  state->screenButtons.emplace_back(watch);
  state->watchButton = watch;
  state->canWatch = [] { return ReplayScene::BestScore() >= 0; };
  state->watch = [] { ReplayScene::WatchBest(RunnerScene::kSceneName); };
  auto watchFromTable = [h = Handle<GameOverState>(state)] {
    if (GameOverState* s = h.get()) s->WatchBest();
  };
  state->miniLeaderboard->watchBest = watchFromTable;

  // ---- the panels and keys ----
  state->fullLeaderboard = MenuPanels::LeaderboardPanel(c);
  state->fullLeaderboard->watchBest = watchFromTable;
  state->missionPopup = MenuPanels::MissionsPanel(c);
  auto* nav = canvasObj->AddComponent<ButtonNavigator>();
  nav->highlight = W::Highlight(c);
  nav->setEnabled(false);  // driven by the game-over state
  state->navigator = nav;

  canvasObj->SetActive(false);
}
