/*
 * Sends the player to the promoted game's store page: the link is cut down to an id, the
 * attribution call answers with a URL, and the callback opens it.
 */
#include "promo/NewGame.h"

#include "flow/AccessPoints.h"
#include "platform/ads/Attribution.h"
#include "platform/core/Application.h"
#include "promo/GameId.h"
#include "promo/VEP_Ads.h"

using namespace cc;

void NewGame::NewGameButton() {
  if (!flow::Access<flow::AdService>::Get()) return;
  VEP_Ads* config = FindObjectOfType<VEP_Ads>();
  const std::string link = config ? config->NewGameLink() : "";
  // The callback holds a Ref instead of `this`, so a URL arriving after the button is gone is
  // dropped.
  Ref<NewGame> self(this);
  ads::AttributeAndOpenStore(GameId::ID(link), "Native", {{"af_sub1", "MainMenu"}, {"custom_para", "Native"}},
                             [self](const std::string& url) {
                               if (NewGame* button = self.Get()) button->onOpenStoreLinkGenerated(url);
                             });
}

void NewGame::onOpenStoreLinkGenerated(const std::string& link) { Application::OpenURL(link); }
