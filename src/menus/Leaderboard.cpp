/*
 * Refills rows that already exist in the panel and creates none. Populate first parks the player's
 * row at the end, then moves it to the place of the run's score, hides the row left over, and
 * copies the stored entries into the ordinary rows in order. The score is read back from the
 * player's label through ParseScore, so that label must be set before Open or Populate runs. A
 * last pass picks the row that offers the replay.
 */
#include "menus/Leaderboard.h"

#include <charconv>

#include "menus/HighscoreUI.h"
#include "platform/app/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"

using namespace engine;

namespace {

void Show(GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void SetText(const Handle<Text>& label, const std::string& value) {
  if (Text* t = label.get(); t && t->text != value) t->text = value;
}

// The score label's text as a decimal 32-bit integer (spaces around it allowed).
bool ParseScore(const std::string& text, int32_t& out) {
  // Only spaces are trimmed, and the number must then fill the whole rest: " 120 " gives 120,
  // while "12a", an empty label or a value beyond 32 bits fails.
  size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  if (a == b) return false;
  const char* first = text.data() + a;
  const char* last = text.data() + b;
  auto [end, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && end == last;
}

}  // namespace

void Leaderboard::Open() {
  Show(gameObject(), true);
  Populate();
}

void Leaderboard::Close() { Show(gameObject(), false); }

void Leaderboard::Populate() {
  Transform* root = entriesRoot.get();
  HighscoreUI* player = playerEntry.get();
  PlayerData* data = PlayerData::instance();
  if (!root || !player || !data) {
    Debug::LogWarning("The leaderboard has no rows, no player row or no player data; it shows nothing.", this);
    return;
  }
  Transform* playerRow = player->transform();
  const auto& table = data->highscores;
  const int32_t stored = static_cast<int32_t>(table.size());

  // Parking the player's row last puts the ordinary rows back in positions 0, 1, 2 and so on,
  // undoing the slot taken by an earlier call. Rows hidden by that call are then shown again.
  playerRow->SetAsLastSibling();
  for (int i = 0; i < entriesCount && i < root->childCount(); ++i) Show(root->GetChild(i)->gameObject(), true);

  int32_t place = -1;
  if (displayPlayer) {
    int32_t score = 0;
    const Text* label = player->score.get();
    if (label && ParseScore(label->text, score)) {
      place = data->GetScorePlace(score);
    } else {
      Debug::LogWarning("The player's row of the leaderboard holds no score; it is left out.", this);
    }
    if (place >= 0 && place < entriesCount) {
      Show(playerRow->gameObject(), true);
      playerRow->SetSiblingIndex(place);
    }
  }

  // With the player's row still last, this hides it; once it is slotted in, the last child is the
  // ordinary row it pushed past the end.
  if ((!forcePlayerDisplay || stored < entriesCount) && root->childCount() > 0)
    Show(root->GetChild(root->childCount() - 1)->gameObject(), false);

  // `i` is the position and `k` the table index. With the player at place 2, positions 0 and 1
  // show entries 0 and 1, and position 3 shows entry 2 as rank 4.
  int32_t k = 0;
  for (int i = 0; i < entriesCount && i < root->childCount(); ++i) {
    Transform* child = root->GetChild(i);
    HighscoreUI* row = child->gameObject()->GetComponent<HighscoreUI>();
    if (!row || row == player) continue;
    if (k < stored) {
      const HighscoreEntry& e = table[static_cast<size_t>(k)];
      Show(child->gameObject(), true);
      SetText(row->playerName, Shortened(e.name, nameLengthLimit));
      SetText(row->number, std::to_string(i + 1));
      SetText(row->score, std::to_string(e.score));
      ++k;
    } else {
      Show(child->gameObject(), false);
    }
  }

  if (forcePlayerDisplay) Show(playerRow->gameObject(), true);
  SetText(player->number, std::to_string(place + 1));
  m_State->playerPlace = place;
  if (GameObject* note = emptyNote.get()) Show(note, k == 0 && !playerRow->gameObject()->activeSelf());

  // The row of the best run kept as a replay offers to watch it.
  const int32_t best = bestReplayScore ? bestReplayScore() : -1;
  bool offered = false;
  for (int i = 0; i < root->childCount(); ++i) {
    HighscoreUI* row = root->GetChild(i)->gameObject()->GetComponent<HighscoreUI>();
    engine::Button* watch = row ? row->watchButton.get() : nullptr;
    if (!watch) continue;
    int32_t score = -1;
    // Requiring `best` to be at least 0 keeps "no replay" from matching a score of -1, and
    // `offered` leaves one button when scores tie.
    const bool here = !offered && best >= 0 && row->gameObject()->activeSelf() && row->score &&
                      ParseScore(row->score->text, score) && score == best;
    Show(watch->gameObject(), here);
    offered = offered || here;
  }
}

std::string Leaderboard::Shortened(const std::string& name, int32_t limit) {
  if (limit <= 0 || Text::GlyphCount(name) <= limit) return name;
  // Cut at a character boundary, leaving room for the ellipsis.
  size_t i = 0;
  // Counts characters, not bytes, by stepping over UTF-8 continuation bytes. A limit of 5 turns
  // "Leaderboard" into "Lead" plus the ellipsis.
  for (int32_t n = 0; n < limit - 1 && i < name.size(); ++n) {
    ++i;
    while (i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) ++i;
  }
  return name.substr(0, i) + "\xE2\x80\xA6";
}
