#include "content/runner/MenuPanels.h"

// Sections: the frame; leaderboard rows; the leaderboard panel; the missions panel and its
// row templates.

#include <string>

#include "content/menus/MenuWidgets.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/RunScreenArt.h"
#include "menus/AdsForMission.h"
#include "menus/HighscoreUI.h"
#include "menus/Leaderboard.h"
#include "menus/MissionEntry.h"
#include "menus/MissionUI.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "progress/PlayerName.h"

using namespace engine;
using W = MenuWidgets;

namespace {


// A column that stacks its children from the top, `spacing` apart.
VerticalLayoutGroup* Column(RectTransform* r, float spacing) {
  auto* column = r->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->spacing = spacing;
  column->childAlignment = TextAnchor::UpperCenter;
  return column;
}

}  // namespace

// ---- the frame ----

MenuPanels::Frame MenuPanels::PanelFrame(const char* name, Transform* parent, const char* title, Vector2 size) {
  // Returns the root to show or hide, the box to fill, and the button to bind. The content is
  // added by the caller after the root has been made inactive, so a half-built panel never shows.
  Frame f;
  RectTransform* root = W::Fill(name, parent);
  W::Panel(root, kDim);  // catches every press around the panel
  f.root = root->gameObject();
  f.panel = W::Box("Panel", root->transform(), {0.5f, 0.5f}, {0, 0}, size);
  // A copy, so the shared colour keeps its own alpha for the other panels that use it.
  Color opaque = W::kPanel;
  opaque.a = 1.0f;  // nothing of the screen behind shows through the panel
  W::Panel(f.panel, opaque);
  W::Label(W::Box("Title", f.panel->transform(), {0.5f, 1}, {0, -14}, {size.x - 40, 56}), title, 40,
           TextAnchor::MiddleCenter, W::kAccent);
  // The press is left empty because the frame doesn't know what closing means for its content; the
  // caller adds the real listener.
  f.close = W::MakeButton("Close", f.panel->transform(), {0.5f, 0}, {0, 16}, {220, 64}, "Close", [] {},
                          W::Style::Secondary);
  f.root->SetActive(false);
  return f;
}

// ---- leaderboard rows ----

namespace {

// Four bars just inside the edges of `parent`, inactive until the field shows its focus.
GameObject* FocusFrame(Transform* parent) {
  RectTransform* frame = W::Fill("FocusFrame", parent);
  constexpr float k = 4;  // bar thickness, canvas units
  struct Edge {
    const char* name;
    Vector2 min, max, pivot, size;
  };
  // Each bar is stretched along one edge and k thick across it, with its pivot on that edge so
  // that it lies inside. "Top" is anchored from (0, 1) to (1, 1) with size {0, 4}: as wide as the
  // parent and hanging 4 down from its top. The frame therefore fits a field of any size.
  const Edge edges[] = {{"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, k}},
                        {"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, k}},
                        {"Left", {0, 0}, {0, 1}, {0, 0.5f}, {k, 0}},
                        {"Right", {1, 0}, {1, 1}, {1, 0.5f}, {k, 0}}};
  for (const Edge& e : edges) {
    RectTransform* bar = RectTransform::Create(e.name, frame->transform());
    bar->anchorMin = e.min;
    bar->anchorMax = e.max;
    bar->pivot = e.pivot;
    bar->sizeDelta = e.size;
    W::Panel(bar, W::kAccent)->raycastTarget = false;
  }
  frame->gameObject()->SetActive(false);
  return frame->gameObject();
}

}  // namespace

// Puts a Leaderboard on `owner` and builds its rows under `parent`: `rows` ordinary ones, then one
// for the player, so `parent` needs room for rows + 1. The rows are given a size but no position,
// and both callers put a VerticalLayoutGroup on `parent` to stack them.
Leaderboard* MenuPanels::Rows(GameObject* owner, Transform* parent, int rows, float width, float rowHeight,
                              bool nameField) {
  auto* board = owner->AddComponent<Leaderboard>();
  board->entriesRoot = parent;
  board->entriesCount = rows;
  board->nameLengthLimit = kNameLengthLimit;
  // The cast cuts the fraction off: a row of 36 gives 22.32, so 22, and a row of 38 gives 23.
  const int font = static_cast<int>(rowHeight * 0.62f);
  const float rankWidth = 70, scoreWidth = 120, watchWidth = 96;
  // The name gets what the fixed columns leave. The 52 is made of 24 before the name, 14 at the
  // right edge, 8 between watch and score, and 6 between name and watch. A width of 600 leaves 262
  // and one of 560 leaves 222.
  const float nameWidth = width - rankWidth - scoreWidth - watchWidth - 52;
  // The row of the best run kept as a replay offers to watch it.
  board->bestReplayScore = ReplayScene::BestScore;
  Handle<Leaderboard> boardHandle(board);
  // The last pass, i == rows, makes the player's row. It is not counted in entriesCount; the board
  // gets it separately as playerEntry.
  for (int i = 0; i <= rows; ++i) {
    const bool player = i == rows;
    RectTransform* row = RectTransform::Create(player ? "PlayerRow" : "Row", parent);
    row->sizeDelta = {width, rowHeight};
    // Even rows get a faint tint and odd ones none, which makes the lines easier to follow. Only a
    // player's row with a name field takes presses.
    W::Panel(row, player ? kPlayerRow : (i % 2 ? Color{0, 0, 0, 0} : Color{1, 1, 1, 0.05f}))->raycastTarget =
        player && nameField;
    auto* ui = row->gameObject()->AddComponent<HighscoreUI>();
    Transform* t = row->transform();
    ui->number = W::Label(W::Box("Rank", t, {0, 0.5f}, {10, 0}, {rankWidth, rowHeight}), "", font,
                          TextAnchor::MiddleRight, W::kSoftText);
    RectTransform* nameBox = W::Box("Name", t, {0, 0.5f}, {rankWidth + 24, 0}, {nameWidth, rowHeight});
    ui->playerName = W::Label(nameBox, "", font, TextAnchor::MiddleLeft);
    ui->playerName->wrap = false;
    ui->score = W::Label(W::Box("Score", t, {1, 0.5f}, {-14, 0}, {scoreWidth, rowHeight}), "", font,
                         TextAnchor::MiddleRight, W::kAccent);
    // The press reads watchBest from the board when it happens, not when the row is built. That
    // lets the screens set watchBest after this function has returned, and an unset one is
    // skipped.
    Button* watch = W::MakeButton("Watch", t, {1, 0.5f}, {-14 - scoreWidth - 8, 0}, {watchWidth, rowHeight - 6}, "Watch",
                                  [boardHandle] {
                                    Leaderboard* b = boardHandle.get();
                                    if (b && b->watchBest) b->watchBest();
                                  },
                                  W::Style::Secondary);
    W::CaptionOf(watch)->fontSize = static_cast<int>(rowHeight * 0.5f);
    // Hidden at first; the row keeps the button, so it can be shown for the run that has a replay.
    watch->gameObject()->SetActive(false);
    ui->watchButton = watch;
    if (player && nameField) {
      // The name is typed straight into the row: a light field, framed in the accent colour
      // while it is being edited.
      RectTransform* fieldBox = W::Box("NameField", t, {0, 0.5f}, {rankWidth + 16, 0}, {nameWidth + 8, rowHeight - 6});
      Image* bg = W::Panel(fieldBox, {0.96f, 0.95f, 0.90f, 1.0f});
      auto* field = fieldBox->gameObject()->AddComponent<InputField>();
      field->targetGraphic = bg;
      field->focusIndicator = Handle<GameObject>(FocusFrame(fieldBox->transform()));
      // This limits what can be typed, and is separate from the board's nameLengthLimit set above.
      field->characterLimit = PlayerName::k_MaxLength;
      RectTransform* textBox = W::Fill("Text", fieldBox->transform());
      // Insets the text by 8 on both sides. The field starts 8 to the left of the name column, at
      // 86 instead of 94, so the typed name lines up with the names in the other rows.
      textBox->sizeDelta = {-16, 0};
      Text* typed = W::Label(textBox, "", font, TextAnchor::MiddleLeft, W::kInk);
      typed->wrap = false;
      field->textComponent = typed;
      Text* hint = W::Label(W::Fill("Placeholder", fieldBox->transform()), "Your name", font, TextAnchor::MiddleCenter,
                            {0.45f, 0.45f, 0.5f, 1.0f});
      field->placeholder = hint;
      ui->inputName = field;
      // The field takes the label's place. The label is hidden, not left out, so playerName is set
      // in this row as in the others.
      ui->playerName->gameObject()->SetActive(false);
    }
    if (player) board->playerEntry = ui;
  }
  return board;
}

// ---- the leaderboard panel ----

Leaderboard* MenuPanels::LeaderboardPanel(Transform* canvas) {
  const Frame f = PanelFrame("LeaderboardPanel", canvas, "Leaderboard", {600, 580});
  RectTransform* list = W::Box("Entries", f.panel->transform(), {0.5f, 1}, {0, -76}, {560, 11 * 38});
  Column(list, 0);
  Leaderboard* board = Rows(f.root, list->transform(), 10, 560, 38, false);
  Text* note = W::Label(W::Box("EmptyNote", f.panel->transform(), {0.5f, 1}, {0, -110}, {520, 120}),
                        "No runs yet.\nYour best runs will show here.", 28, TextAnchor::MiddleCenter, W::kSoftText);
  note->wrap = true;
  note->gameObject()->SetActive(false);
  board->emptyNote = note->gameObject();
  f.close->onClick.AddListener(W::On<Leaderboard>(board, [](Leaderboard& l) { l.Close(); }));
  return board;
}

// ---- the missions panel and its row templates ----

MissionUI* MenuPanels::MissionsPanel(Transform* canvas) {
  const Frame f = PanelFrame("MissionsPanel", canvas, "Missions", {600, 580});
  RectTransform* place = W::Box("Slots", f.panel->transform(), {0.5f, 1}, {0, -80}, {560, 3 * 124 + 2 * 10});
  Column(place, 10);
  auto* ui = f.root->AddComponent<MissionUI>();
  ui->missionPlace = place->transform();
  ui->missionEntryPrefab = AssetReference(kMissionEntryKey);
  ui->addMissionButtonPrefab = AssetReference(kAddMissionKey);
  f.close->onClick.AddListener(W::On<MissionUI>(ui, [](MissionUI& m) { m.Close(); }));
  return ui;
}

// Builds one template for a mission's row and one for a free slot, and registers each once it is
// complete. Both have the size that MissionsPanel reserves for a slot.
void MenuPanels::RegisterTemplates() {
  const Vector2 rowSize{560, 124};
  {
    GameObject* row = GameObject::CreateTemplate(kMissionEntryKey);
    RectTransform* r = RectTransform::GetOrAdd(row);
    r->sizeDelta = rowSize;
    Transform* t = row->transform();
    auto* entry = row->AddComponent<MissionEntry>();
    // A pale row for a mission under way (its progress in black), green once complete.
    entry->notCompletedColor = {0.90f, 0.92f, 0.96f, 1.0f};
    entry->completedColor = {0.13f, 0.52f, 0.27f, 1.0f};
    entry->background = W::Panel(r, entry->notCompletedColor);
    Text* desc = W::Label(W::Box("Description", t, {0, 1}, {20, -10}, {360, 104}), "", 28, TextAnchor::MiddleLeft);
    desc->wrap = true;
    entry->descText = desc;
    W::Panel(W::Box("RewardIcon", t, {1, 1}, {-112, -18}, {36, 36}), Color::white())->sprite = RunScreenArt::Premium();
    entry->rewardText = W::Label(W::Box("Reward", t, {1, 1}, {-20, -14}, {84, 44}), "", 30, TextAnchor::MiddleLeft,
                                 {0.15f, 0.35f, 0.6f, 1.0f});
    // The progress text and "Claim" share the bottom right corner and would overlap if both were
    // shown.
    entry->progressText = W::Label(W::Box("Progress", t, {1, 0}, {-20, 14}, {160, 48}), "", 28, TextAnchor::MiddleRight);
    entry->claimButton = W::MakeButton("Claim", t, {1, 0}, {-16, 12}, {150, 56}, "Claim", [] {});
    Addressables::RegisterTemplate(kMissionEntryKey, row);
  }
  {
    GameObject* slot = GameObject::CreateTemplate(kAddMissionKey);
    RectTransform* r = RectTransform::GetOrAdd(slot);
    r->sizeDelta = rowSize;
    W::Panel(r, {1, 1, 1, 0.06f});
    Transform* t = slot->transform();
    auto* add = slot->AddComponent<AdsForMission>();
    // The advert's own text and button, hidden whenever the slot shows (no adverts).
    add->newMissionText = W::Label(W::Box("NewMission", t, {0.5f, 1}, {0, -8}, {500, 40}), "Watch a video for a mission",
                                   24, TextAnchor::MiddleCenter, W::kSoftText);
    add->adsButton = W::MakeButton("Ads", t, {0.5f, 0}, {0, 8}, {200, 50}, "Watch", [] {}, W::Style::Secondary);
    Handle<AdsForMission> h(add);
    add->addMissionButton = W::MakeButton("AddMission", t, {0.5f, 0.5f}, {0, 0}, {260, 64}, "Add mission", [h] {
      if (AdsForMission* a = h.get()) a->AddNewMission();
    });
    Addressables::RegisterTemplate(kAddMissionKey, slot);
  }
}
