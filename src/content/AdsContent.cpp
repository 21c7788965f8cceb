/*
 * Builds the ad objects in code: one persistent object with the ad components, plus the native
 * panel, countdown banner and ready check that are attached to a screen's UI. The persistent
 * object is created inactive and kept in a file-level reference, through which AdObjects hands it
 * out. Creating it also registers the house creative source, a callback that looks up the
 * promotion library on each request, so registration does not depend on that library existing yet.
 */
#include "content/AdsContent.h"

#include "ads/AdNotification.h"
#include "ads/AdRewardManager.h"
#include "ads/AdsManager.h"
#include "ads/GoogleMobileAdsMediationScript.h"
#include "ads/VideoAdsButton.h"
#include "flow/Keys.h"
#include "flow/Tags.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiFactory.h"
#include "promo/PromoSetup.h"
#include "promo/SetNativeAd.h"
#include "promo/VEP_Ads.h"
#include "promo/vep/VEP_Settings.h"

namespace content {

using namespace cc;

namespace {
Ref<GameObject> gAdObjects;
}

GameObject* CreateAdObjects() {
  auto* object = GameObject::Create(flow::names::kAdsManagerObject);
  object->tag = flow::tags::kAdmob;
  object->SetActive(false);
  object->AddComponent<GoogleMobileAdsMediationScript>();
  object->AddComponent<AdsManager>();
  object->AddComponent<AdRewardManager>();
  DontDestroyOnLoad(object);
  gAdObjects = object;
  ServeCachedCreatives();
  return object;
}

GameObject* AdObjects() { return gAdObjects.Get(); }

void ServeCachedCreatives() {
  ads::SetCreativeSource([]() -> std::optional<ads::HouseCreative> {
    VEP_Ads* config = FindObjectOfType<VEP_Ads>();
    vep::VEP_Settings* library = config ? config->VEP_Settings_instance.Get() : nullptr;
    // The house ad shows the oldest cached creative without taking it, so the promotion
    // panels still get every creative.
    if (!library || library->iconCached_Ads.empty()) return std::nullopt;
    const vep::Ad_Details_Loaded& c = library->iconCached_Ads.front();
    return ads::HouseCreative{c.label, c.appURL, c.texture};
  });
}

void StartPromotionWithoutBoot() {
  auto* vepManager = GameObject::Create("VEP_Manager");
  vepManager->SetActive(false);
  // An ad object that already exists is reused; calling CreateAdObjects again would add a second
  // persistent one and repoint gAdObjects to it.
  promo::AttachPromoObjects(*vepManager, AdObjects() ? AdObjects() : CreateAdObjects());
  DontDestroyOnLoad(vepManager);
  // Activated last, once the promotion objects are attached and the object is marked persistent.
  vepManager->SetActive(true);
  // After a first run the ad ids are already stored and the configuration switches the ads
  // on at its start; switching them on now lets the first scene's panels find the facade.
  if (flow::keys::Initiilzed.Get() != 0)
    if (GameObject* ads = AdObjects()) ads->SetActive(true);
}

GameObject* BuildNativeAdPanel(Transform* parent, const std::string& screenName, float width, float height, float x,
                               float y) {
  ui::RectTransform* root = ui::CreateUiObject("NativeAd", parent, {width, height}, {x, y});
  auto* panel = root->gameObject().AddComponent<SetNativeAd>();
  panel->screenName = screenName;
  ui::Button* holder = ui::CreateButton("NativeAdHolder", &root->transform(), "", {width, height}, {0, 0});
  if (auto* img = holder->gameObject().GetComponent<ui::Image>()) img->color = Color(0.1f, 0.12f, 0.18f, 0.95f);
  // The icon is a square with a 10-unit margin at the left end, and the texts fill the rest. For a
  // 400 x 100 panel the icon is 80 wide, centred at x = -150, and the texts are 290 wide, centred
  // at x = 50, so they span -95 to 195.
  ui::Image* icon = ui::CreateImage("NativeAdIcon", &holder->transform(), {height - 20, height - 20},
                                    {-(width - height) / 2, 0});
  icon->preserveAspect = true;
  ui::Text* name = ui::CreateText("NativeAdName", &holder->transform(), "", {width - height - 10, height / 2},
                                  {height / 2, 10}, 24);
  name->color = Color::White();
  ui::Text* badge = ui::CreateText("NativeAdBadge", &holder->transform(), "AD  -  tap to play", {width - height - 10, 30},
                                   {height / 2, -height / 4}, 18);
  badge->color = Color(1, 0.83f, 0.24f, 1);
  panel->adHolder = &holder->gameObject();
  panel->productIcon = icon;
  panel->productName = name;
  // The listener holds a Ref and checks it on each click, so a click after the panel is gone does
  // nothing.
  Ref<SetNativeAd> ref(panel);
  holder->onClick.AddListener([ref] {
    if (SetNativeAd* p = ref.Get()) p->OpenLink();
  });
  // Only the holder is hidden; the root with SetNativeAd stays active.
  holder->gameObject().SetActive(false);
  return &root->gameObject();
}

GameObject* AddAdNotification(Transform* parent, int totalTime) {
  ui::RectTransform* root = ui::CreateUiObject("AdNotification", parent, {10, 10}, {0, 0});
  auto* notification = root->gameObject().AddComponent<AdNotification>();
  notification->totalTime = totalTime;
  ui::Image* banner = ui::CreateImage("AdCountdown", &root->transform(), {360, 64}, {0, 0}, {}, Color(0, 0, 0, 0.72f));
  // Anchored to the top right corner of the root, so the negative offsets move the banner left and
  // down into view.
  ui::EnsureRect(banner->gameObject()).SetAnchors({1, 1}, {1, 1});
  banner->rectTransform().anchoredPosition = {-200, -50};
  banner->raycastTarget = false;
  ui::Text* text = ui::CreateText("AdCountdownText", &banner->transform(), "", {340, 56}, {0, 0}, 30);
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->color = Color(1, 0.83f, 0.24f, 1);
  // Stretching the root over its parent, with no size offset, makes its corner the parent's
  // corner, which the banner's anchors rely on.
  root->Stretch();
  root->sizeDelta = {0, 0};
  notification->holder = &banner->gameObject();
  notification->currTimeText = text;
  banner->gameObject().SetActive(false);
  return &root->gameObject();
}

void AddVideoAdsButton(ui::Button& button) {
  auto* check = button.gameObject().AddComponent<VideoAdsButton>();
  check->adsButton = &button;
}

}  // namespace content
