/*
 * Plays tutorial runs with RunnerBot and prints the runner's state when an obstacle is hit. Each
 * frame's callback moves the bot and logs a line, and the loop prints the newest line on a hit. It
 * contains no expectations, so its value is the printed output.
 */
#include "character/RunnerTestSupport.h"
using namespace runner_test;
class DbgT : public RunnerFixture, public testing::WithParamInterface<int> {};
TEST_P(DbgT, DbgTut) {
  seed = GetParam() < 0 ? 8 : GetParam();
  Build(false);
  RunnerBot bot(track, controller, game);
  bot.skipLowBars = 1;
  std::vector<std::string> log;
  everyFrame = [&] {
    bot.Step();
    auto a = bot.Look();
    char buf[300];
    snprintf(buf, sizeof buf, "d=%.2f lane=%d bx=%.2f jump=%d slide=%d run=%d mov=%d pause=%d ahead: any=%d gap=%.2f blk=%d%d%d low=%d high=%d txt=%s lvl=%d",
             track->worldDistance(), controller->currentLane(), body->transform()->localPosition().x, controller->isJumping(), controller->isSliding(), controller->isRunning(), track->isMoving(), engine::AudioListener::pause(),
             a.any, a.gap, a.blocked[0], a.blocked[1], a.blocked[2], a.low, a.high, game->tutorialValidatedObstacles->text.c_str(), controller->currentTutorialLevel);
    log.push_back(buf);
    if (log.size() > 30) log.erase(log.begin());
  };
  bool was = false;
  // At most 7200 frames, ended early by the closing prompt.
  for (int i = 0; i < 30 * 240; ++i) {
    Frame();
    // Compares with the previous frame, so a flag that stays up is printed once.
    if (body->tutorialHitObstacle() && !was) {
      printf("HIT seed %d at %s\n", seed, log.back().c_str());
    }
    was = body->tutorialHitObstacle();
    if (Shown(game->finishTuto.get())) break;
  }
}

INSTANTIATE_TEST_SUITE_P(S, DbgT, testing::Values(3, 8, 1, 8));
