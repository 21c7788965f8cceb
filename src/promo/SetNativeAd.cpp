/*
 * Fills a promotion panel from the library's cached creatives and handles its taps. OnEnable hides
 * the holder and starts WaitForCreative, which polls each frame until it can fill the panel,
 * stores the link and ends. OpenLink works from that stored link and starts the next wait, so one
 * creative serves both the impression and the click that follows.
 */
#include "promo/SetNativeAd.h"

#include <algorithm>

#include "flow/AccessPoints.h"
#include "platform/ads/Attribution.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "promo/GameId.h"
#include "promo/VEP_Ads.h"
#include "promo/vep/VEP_Settings.h"

using namespace cc;

namespace {
// Replaces spaces only: "Road Rush 2" becomes "Road_Rush_2".
std::string EventName(std::string product) {
  std::replace(product.begin(), product.end(), ' ', '_');
  return product;
}
void CallFirebase(const std::string& tag, const std::string& parameter, const std::string& value) {
  if (!Analytics::LogEvent(tag, parameter, value)) Log::Info("FireBase Not Initialized");
}
}  // namespace

void SetNativeAd::OnEnable() {
  // The facade's presence says the ad objects are up; the configuration component sits on
  // the persistent promotion object beside the library.
  if (flow::Access<flow::AdService>::Get()) vep_Ads = FindObjectOfType<VEP_Ads>();
  if (GameObject* holder = adHolder.Get()) holder->SetActive(false);
  if (vep_Ads) waiting = StartCoroutine(WaitForCreative());
}

Sequence SetNativeAd::WaitForCreative() {
  for (;;) {
    co_await WaitEndOfFrame();
    // A hidden panel must not take a creative or report an impression; OnEnable starts a new wait
    // when it is shown again.
    if (!gameObject().activeInHierarchy()) co_return;
    VEP_Ads* config = vep_Ads.Get();
    vep::VEP_Settings* library = config ? config->VEP_Settings_instance.Get() : nullptr;
    // A missing library and an empty cache are treated alike: try again at the end of the next
    // frame.
    if (!library) continue;
    std::optional<vep::Ad_Details_Loaded> creative = library->GetIconGameAd();
    if (!creative) continue;
    if (ui::Image* icon = productIcon.Get()) {
      ui::Sprite sprite;
      sprite.picture = creative->texture;
      icon->sprite = sprite;
      icon->color = Color::White();
    }
    if (ui::Text* name = productName.Get()) name->text = creative->label;
    productLink = creative->appURL;
    if (GameObject* holder = adHolder.Get()) holder->SetActive(true);
    CallFirebase("Native", EventName(creative->label), "Show");
    ads::RecordCrossPromoteImpression(GameId::ID(productLink), "Native",
                                      {{"af_sub1", screenName}, {"custom_param", "val2"}});
    co_return;
  }
}

void SetNativeAd::OpenLink() {
  Ref<SetNativeAd> self(this);
  ads::AttributeAndOpenStore(GameId::ID(productLink), "Native", {{"af_sub1", screenName}, {"custom_para", "Native"}},
                             [self](const std::string& link) {
                               if (SetNativeAd* panel = self.Get()) panel->onOpenStoreLinkGenerated(link);
                             });
  // Stopping the old wait first keeps two of them from running at once and each showing a
  // creative.
  StopCoroutine(waiting);
  waiting = StartCoroutine(WaitForCreative());
  // Still the tapped product's name, because the new wait changes nothing before the end of the
  // frame.
  const std::string product = productName ? productName->text : "";
  CallFirebase("Native", EventName(product), "Click");
}

void SetNativeAd::onOpenStoreLinkGenerated(const std::string& link) { Application::OpenURL(link); }
