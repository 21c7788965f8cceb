#pragma once
// The ad objects of the game and the native promotion panels the screens carry.
#include <string>

namespace cc {
class GameObject;
class Transform;
namespace ui {
class Button;
}
}  // namespace cc

namespace content {

/// The persistent object "AdsManager" (tagged "admob") with the ad client, the facade and
/// the reward dispatcher, inactive until the ad configuration switches it on. Created once
/// per run, with the promotion objects (the boot scene, or a direct start).
cc::GameObject* CreateAdObjects();
/// The ad object of this run, or null.
cc::GameObject* AdObjects();
/// For a run that starts straight in a later scene (no boot scene): the promotion and ad
/// objects come up at once, as the boot does after consent.
void StartPromotionWithoutBoot();
/// Lets the house-ad network serve the creatives the promotion library has cached.
void ServeCachedCreatives();

/// A native promotion panel under `parent` for the screen `screenName`; hidden until a
/// creative arrives.
cc::GameObject* BuildNativeAdPanel(cc::Transform* parent, const std::string& screenName, float width, float height,
                                   float x, float y);
/// The interstitial countdown under `parent` (a canvas): a banner "AD in 05 Sec(s)" at the
/// top of the screen in the last 5 s of every `totalTime`-second cycle, then an interstitial.
cc::GameObject* AddAdNotification(cc::Transform* parent, int totalTime = 10);
/// Puts the ready check on a watch-video button.
void AddVideoAdsButton(cc::ui::Button& button);

}  // namespace content
