/*
 * Turns the first end-of-level message into a banner and a log line. Start records the clock and
 * the coin balance, and Report subtracts them, so Start must have run for the time and coins to be
 * the level's own.
 */
#include "content/standin/LevelResultBanner.h"

#include <fmt/format.h>

#include "content/AutoPlayer.h"
#include "flow/Keys.h"
#include "flow/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace content::standin {

using namespace cc;

void LevelResultBanner::Awake() {
  OnMessage("LevelComplete", [this](const MessageArg&) { Report(true); });
  OnMessage("GameOver", [this](const MessageArg&) { Report(false); });
}

void LevelResultBanner::Start() {
  startTime = Time::time();
  startCoins = flow::keys::Coins.Get();
}

void LevelResultBanner::Report(bool complete) {
  // The first outcome stands: a GameOver that follows LevelComplete changes nothing.
  if (done) return;
  done = true;
  const int level = LevelManager::LevelNumber();
  const double seconds = Time::time() - startTime;
  // With 200 coins at Start and 350 now this gives 150; coins paid after this call are not
  // counted.
  const int coins = flow::keys::Coins.Get() - startCoins;
  if (GameObject* b = banner.Get()) b->SetActive(true);
  if (GameObject* h = hud.Get()) h->SetActive(false);
  if (ui::Text* c = caption.Get()) c->text = complete ? "LEVEL COMPLETE" : "LEVEL FAILED";
  if (ui::Text* d = detail.Get())
    d->text = complete ? fmt::format("Level {} - {:.1f} s - +{} coins", level, seconds, coins)
                       : fmt::format("Level {} - {:.1f} s", level, seconds);
  Log::Info("result: level {} {} time {:.2f} s coins {}", level, complete ? "complete" : "failed", seconds, coins);
  if (AutoplayEnabled()) Application::Quit(0);
}

}  // namespace content::standin
