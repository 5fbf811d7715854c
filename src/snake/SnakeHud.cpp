/*
 * Shows the game's progress without influencing it. Start subscribes to the player's events; the
 * handlers record the count, the flash strength and the end time in the shared state, and Update
 * turns the last two into a fading tint and a countdown.
 */
#include "snake/SnakeHud.h"

#include <cmath>
#include <string>

#include "platform/core/Time.h"

using namespace engine;

void SnakeHud::Start() {
  Player* p = player.get();
  if (!p) return;
  // The listeners hold a handle, not a bare pointer, so an event raised after this object is gone
  // finds null and does nothing.
  Handle<SnakeHud> self(this);
  p->onEat.AddListener([self] {
    if (SnakeHud* h = self.get()) h->Eaten();
  });
  p->onDie.AddListener([self] {
    if (SnakeHud* h = self.get()) h->Died();
  });
  p->onGameOver.AddListener([self] {
    if (SnakeHud* h = self.get()) h->Ended();
  });
  if (GameObject* panel = gameOverPanel.get()) panel->SetActive(false);
  if (Text* t = eatenText.get()) t->text = "FOOD 0";
}

void SnakeHud::Eaten() {
  m_State->eaten += 1;
  if (Text* t = eatenText.get()) t->text = "FOOD " + std::to_string(m_State->eaten);
  Play(eatSound);
}

void SnakeHud::Died() {
  // Set rather than added, so a second loss restarts the flash instead of brightening it. At 1.6
  // per second it fades out in about 0.34 s.
  m_State->flash = 0.55f;
  Play(dieSound);
}

void SnakeHud::Ended() {
  if (m_State->endTime >= 0) return;  // the panel shows the first game over
  m_State->endTime = Time::time();
  if (GameObject* panel = gameOverPanel.get()) panel->SetActive(true);
  if (Text* t = resultText.get()) {
    const int n = m_State->eaten;
    t->text = n == 1 ? "You ate 1 apple" : "You ate " + std::to_string(n) + " apples";
  }
  Play(gameOverSound);
}

void SnakeHud::Play(const AudioClipPtr& clip) {
  if (AudioSource* a = audio.get(); a && clip) a->PlayOneShot(clip);
}

void SnakeHud::Update() {
  State& s = *m_State;
  if (Image* f = flash.get()) {
    s.flash = std::max(0.0f, s.flash - kFlashFade * Time::deltaTime());
    f->color.a = s.flash;
    f->gameObject()->SetActive(s.flash > 0.0f);
  }
  if (s.endTime >= 0) {
    // Rounded up, so 0.2 s after the end still shows 3, and 0 appears only once the whole delay
    // has passed; max keeps it from going negative.
    const int left = std::max(0, static_cast<int>(std::ceil(kMenuDelay - (Time::time() - s.endTime))));
    // The text is rebuilt only when the number changes; the initial -1 makes the first one count
    // as a change.
    if (left != s.shownSeconds) {
      s.shownSeconds = left;
      if (Text* t = countdownText.get()) t->text = "Back to the menu in " + std::to_string(left) + " s";
    }
  }
}
