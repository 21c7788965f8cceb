/*
 * Handles the answers to the rate popup and keeps their outcome in stored keys; once Rate is 1,
 * the object switches itself off whenever it is enabled.
 */
#include "menus/RateUsManager.h"

#include "flow/Keys.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"

void RateUsManager::OnEnable() {
  if (flow::keys::Rate.Get() == 1) gameObject().SetActive(false);
}

void RateUsManager::OnClickedYes() {
  flow::keys::Rate.Set(1);
  flow::keys::RateGame.Set(1);
  cc::Application::OpenURL(flow::keys::RateURL.Get());
  gameObject().SetActive(false);
}

void RateUsManager::OnClickedLater() { gameObject().SetActive(false); }

void RateUsManager::OnClickedNever() { flow::keys::NUMOFLEVELPLAYED.Set(-1); }

void RateUsManager::CheckIfPromptRateDialogue() {
  const int count = flow::keys::NUMOFLEVELPLAYED.Get() + 1;
  cc::Log::Info("Count{}", count);
  // With the limit at 3, the stored count climbs to 3 and stays there, because the next call
  // computes 4.
  if (count <= NumberOfLevelPlayedToShowRateUs) flow::keys::NUMOFLEVELPLAYED.Set(count);
  cc::PlayerPrefs::Save();
}
