#include "content/replay/ReplayScene.h"

// Sections: the request; the states; the watching screen; the scene.

#include "character/CharacterInputController.h"
#include "content/menus/MenuScene.h"
#include "content/menus/MenuWidgets.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "track/TrackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayState.h"
#include "replay/StandInState.h"

using namespace engine;
using W = MenuWidgets;

namespace {

// The request of one engine, for its next build.
struct PendingRequest final : EngineSystem {
  ReplayScene::Request request;
};
ReplayScene::Request& Pending() { return Engine::current().System<PendingRequest>().request; }

std::string PathOf(const ReplayScene::Request& r) {
  return r.path.empty() ? Replay::PathOf(Replay::k_BestName) : r.path;
}

StandInState* StandIn(Transform* parent, const char* name) {
  StandInState* s = GameObject::Create(name, parent)->AddComponent<StandInState>();
  s->name = name;
  return s;
}

RectTransform* PanelBox(const char* name, Transform* canvas, Vector2 size) {
  RectTransform* r = W::Box(name, canvas, {0.5f, 0.5f}, {0, 0}, size);
  W::Panel(r, W::kPanel);
  return r;
}

}  // namespace

// ---- the request ----

void ReplayScene::SetRequest(Request request) { Pending() = std::move(request); }
const ReplayScene::Request& ReplayScene::request() { return Pending(); }

// Leaves the two tool flags at their defaults, so the run plays at its recorded pace and the
// recorded screen sizes are not followed.
void ReplayScene::Watch(const std::string& path, const std::string& leaveTo) {
  Request r;
  r.path = path;
  r.leaveTo = leaveTo;
  Watch(std::move(r));
}

void ReplayScene::Watch(Request request) {
  SetRequest(std::move(request));
  SceneManager::LoadScene(kSceneName);
}

// Reads the file in full into a throwaway Replay and drops the reason for a failure, so a call
// costs as much as loading the replay.
bool ReplayScene::Watchable(const std::string& path) {
  Replay r;
  std::string why;
  return Replay::Read(path, r, why);
}

std::string ReplayScene::BestPath() { return Replay::PathOf(Replay::k_BestName); }

// Gives -1 for an absent file, an unreadable one and a recording whose run was not finished, which
// keeps a true score of 0 distinct. An unfinished recording can still pass Watchable.
int32_t ReplayScene::BestScore() {
  const std::string path = BestPath();
  if (!SaveFile::Exists(path)) return -1;
  Replay r;
  std::string why;
  if (!Replay::Read(path, r, why)) return -1;
  return r.finished ? r.outcome.score : -1;
}

void ReplayScene::WatchBest(const std::string& leaveTo) { Watch(BestPath(), leaveTo); }

// ---- the scene ----

ReplayScene::StandInRun ReplayScene::BuildStandInRun(const char* launcherName) {
  PlayerData::BeginStandIn();
  StandInRun out;
  out.runner = RunnerScene::Build();
  RunnerScene::Parts& run = out.runner;
  Transform* statesRoot = run.manager->transform();
  out.launcher = GameObject::Create(launcherName, statesRoot)->AddComponent<ReplayState>();
  out.launcher->trackManager = run.track;
  run.manager->states = {out.launcher, run.game, StandIn(statesRoot, "Loadout"), StandIn(statesRoot, "GameOver")};
  return out;
}

ReplayScene::Parts ReplayScene::Build() {
  // A request is for one watching: the scene menu's entry plays the best run afresh.
  const Request request = Pending();
  Pending() = Request{};
  StandInRun built = BuildStandInRun("Replay");
  Parts parts;
  parts.runner = built.runner;
  RunnerScene::Parts& run = parts.runner;
  ReplayState* launcher = built.launcher;
  parts.state = launcher;

  GameObject* watcher = GameObject::Create("ReplayPlayer");
  ReplayPlayer* player = watcher->AddComponent<ReplayPlayer>();
  player->gameState = run.game;
  player->trackManager = run.track;
  player->followRecordedScreen = request.followRecordedScreen;
  player->realTime = request.realTime;
  player->leaveTo = request.leaveTo.empty() ? std::string(MenuScene::kSceneName) : request.leaveTo;
  launcher->player = player;
  parts.player = player;

  // ---- the watching screen ----
  Transform* c = W::Canvas("ReplayCanvas", 40);
  // The buttons press through the player (see ReplayPlayer::controls).
  const auto none = [] {};

  // Across the bottom of the screen, whatever its width.
  RectTransform* bar = W::Box("ReplayBar", c, {0.5f, 0}, {0, 0}, {0, 96});
  bar->anchorMin = {0, 0};
  bar->anchorMax = {1, 0};
  W::Panel(bar, {0.05f, 0.06f, 0.10f, 0.82f});
  Transform* b = bar->transform();
  W::Label(W::Box("Tag", b, {0, 0.5f}, {24, 14}, {260, 40}), "REPLAY", 30, TextAnchor::MiddleLeft, W::kAccent);
  player->progressText =
      W::Label(W::Box("Progress", b, {0, 0.5f}, {24, -20}, {260, 36}), "0:00 / 0:00", 26, TextAnchor::MiddleLeft,
               W::kSoftText);
  Button* pause = W::MakeButton("Pause", b, {1, 0.5f}, {-196, 0}, {170, 64}, "Pause", none, W::Style::Secondary);
  Button* leaveBar = W::MakeButton("Leave", b, {1, 0.5f}, {-16, 0}, {170, 64}, "Leave", none, W::Style::Secondary);
  player->playingBar = bar->gameObject();

  RectTransform* paused = PanelBox("ReplayPaused", c, {560, 360});
  Transform* pp = paused->transform();
  W::ShadowLabel(W::Box("Title", pp, {0.5f, 1}, {0, -30}, {520, 80}), "Replay paused", 52, TextAnchor::MiddleCenter);
  W::Label(W::Box("Hint", pp, {0.5f, 1}, {0, -108}, {520, 40}), "Nothing moves until you play on.", 26,
           TextAnchor::MiddleCenter, W::kSoftText);
  Button* playOn = W::MakeButton("PlayOn", pp, {0.5f, 0}, {0, 130}, {400, 76}, "Play on", none);
  Button* leavePaused = W::MakeButton("Leave", pp, {0.5f, 0}, {0, 36}, {400, 72}, "Leave", none, W::Style::Secondary);
  player->pausePanel = paused->gameObject();

  RectTransform* end = PanelBox("ReplayEnd", c, {640, 500});
  Transform* ep = end->transform();
  W::ShadowLabel(W::Box("Title", ep, {0.5f, 1}, {0, -28}, {600, 80}), "End of the replay", 52,
                 TextAnchor::MiddleCenter, W::kAccent);
  Text* endText = W::Label(W::Box("Outcome", ep, {0.5f, 1}, {0, -118}, {600, 130}), "", 30, TextAnchor::MiddleCenter);
  endText->wrap = true;
  player->endText = endText;
  const std::string path = PathOf(request);
  Button* watchAgain = W::MakeButton("WatchAgain", ep, {0.5f, 0}, {0, 124}, {400, 76}, "Watch again", none);
  Button* leaveEnd = W::MakeButton("Leave", ep, {0.5f, 0}, {0, 32}, {400, 72}, "Leave", none, W::Style::Secondary);
  player->endPanel = end->gameObject();

  RectTransform* fail = PanelBox("ReplayMissing", c, {640, 380});
  Transform* fp = fail->transform();
  W::ShadowLabel(W::Box("Title", fp, {0.5f, 1}, {0, -28}, {600, 80}), "Nothing to watch", 52,
                 TextAnchor::MiddleCenter);
  Text* failText = W::Label(W::Box("Why", fp, {0.5f, 1}, {0, -120}, {600, 140}), "", 26, TextAnchor::UpperCenter,
                            W::kSoftText);
  failText->wrap = true;
  player->failText = failText;
  Button* leaveFail = W::MakeButton("Leave", fp, {0.5f, 0}, {0, 36}, {400, 76}, "Leave", none);
  player->failPanel = fail->gameObject();

  using A = ReplayPlayer::Action;
  player->controls = {{pause, A::Pause},     {leaveBar, A::Leave},       {playOn, A::Resume}, {leavePaused, A::Leave},
                      {watchAgain, A::WatchAgain}, {leaveEnd, A::Leave}, {leaveFail, A::Leave}};
  Request again = request;
  again.path = path;
  player->again = [again] { ReplayScene::Watch(again); };
  for (GameObject* g : {paused->gameObject(), end->gameObject(), fail->gameObject()}) g->SetActive(false);

  // ---- what it plays ----
  Replay replay;
  std::string why;
  if (request.path.empty() && !SaveFile::Exists(path)) {
    player->Refuse("There is no best run to watch yet: finish a run and it is kept here.");
  } else if (!Replay::Read(path, replay, why)) {
    player->Refuse(why);
  } else {
    launcher->start = replay.start;
    player->Load(std::move(replay));
  }
  return parts;
}
