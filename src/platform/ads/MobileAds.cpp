/*
 * Simulates an ad network inside the process: ad objects load on a timer, fill the screen and
 * report events. The public classes each own an AdObject, and calls on them change its state or
 * queue an event in the shared Network record. Tick, run by AdSystem at the start of a frame,
 * advances load and screen time, carries out close requests and then delivers the queued events to
 * the handlers. A load must succeed before Show works, and a shown ad needs a new load before it
 * can be shown again. The shared record has no lock, so calls belong on the main thread.
 */
#include "platform/ads/MobileAds.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/UiFactory.h"

namespace cc::ads {

enum class Kind { Banner, Interstitial, Rewarded };

enum class EventType { Loaded, FailedToLoad, Opening, FailedToShow, EarnedReward, Closed, LeftApplication };

struct Event {
  EventType type;
  std::string message;
  Reward reward;
};

// The handlers of one ad object, copied out of its owner for each event, so a handler may
// drop its own ad.
struct Handlers {
  // Handlers is filled by position, and the first four fields share a type, so a changed order
  // would still compile and send events to the wrong callback.
  std::function<void()> loaded, opening, closed, left;
  std::function<void(const std::string&)> failedToLoad, failedToShow;
  std::function<void(const Reward&)> earned;
};

// The network's side of one ad object. An owner that lets go of an ad while it is on screen
// leaves it to the network with a copy of its handlers: the player still watches it to the
// end and its events still arrive, as with a phone network.
class AdObject {
 public:
  AdObject(Kind kind, std::string unitId, std::function<Handlers()> handlers);
  ~AdObject();
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  enum class State { Idle, Loading, Loaded, Showing, Used };
  Kind kind;
  std::string unitId;
  // A load goes from Idle through Loading to Loaded, or back to Idle when it fails; an ad on
  // screen is Showing and, once closed, Used.
  State state = State::Idle;
  double loadLeft = 0;
  std::optional<HouseCreative> creative;
  // Called for each delivered event to fetch the current callbacks; Release swaps it for a fixed
  // copy when the owner lets go of an ad on screen.
  std::function<Handlers()> handlers;
};

// Lets go of an owner's ad; one on screen stays with the network until it closes.
void Release(std::unique_ptr<AdObject>& ad, const Handlers& snapshot);

namespace {

struct Pending {
  AdObject* target;
  Event event;
};

// The full-screen ad on screen.
struct Screen {
  AdObject* ad = nullptr;
  double elapsed = 0;
  bool rewardGranted = false;
  bool closeRequested = false;
  Ref<GameObject> overlay;
  Ref<ui::Text> countdown;
  Ref<GameObject> closeButton;
};

struct Network {
  CreativeSource source;
  NetworkSettings settings;
  bool initialized = false;
  bool iosPauseOnBackground = false;
  std::vector<std::function<void()>> initCallbacks;
  std::vector<AdObject*> ads;
  std::deque<Pending> pending;
  Screen screen;
  partners::State partnerState;
  std::map<std::string, int> loads;
  // Ads whose owner let go while they were on screen; owned here until their Closed event is due
  // or ResetNetwork runs.
  std::vector<std::unique_ptr<AdObject>> orphans;
  // Negative until the first Tick, which then counts no time.
  double lastTime = -1;
  Engine* engine = nullptr;
};

Network& N() {
  static Network n;
  return n;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Banner: return "banner";
    case Kind::Interstitial: return "interstitial";
    case Kind::Rewarded: return "rewarded";
  }
  return "banner";
}

void Queue(AdObject* ad, EventType type, std::string message = {}, Reward reward = {}) {
  N().pending.push_back({ad, {type, std::move(message), std::move(reward)}});
}

void Tick();

// Pumps the network at the start of every frame, before game code runs.
class AdSystem : public EngineSystem {
 public:
  void BeginFrame() override { Tick(); }
};

// Asks the engine rather than a flag, so a new Engine in the same process gets its own AdSystem;
// clearing lastTime keeps its first Tick from measuring against an earlier engine's clock.
void EnsureSystem() {
  if (!Engine::Exists()) return;
  Engine& engine = Engine::Get();
  if (engine.GetSystem<AdSystem>()) return;
  engine.AddSystem(std::make_unique<AdSystem>());
  N().engine = &engine;
  N().lastTime = -1;
}

// Sends a background or foreground event only on an iPhone and only with the pause setting on;
// otherwise it does nothing.
void ExitApp(bool leaving) {
  Network& n = N();
  if (n.iosPauseOnBackground && Application::platform() == RuntimePlatform::IPhonePlayer)
    Application::HandleAppEvent(leaving ? Application::AppEvent::EnteredBackground
                                        : Application::AppEvent::EnteredForeground);
}

std::string SecondsText(double seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }

void BuildOverlay(Screen& s) {
  const HouseCreative& c = *s.ad->creative;
  ui::Canvas* canvas = ui::CreateCanvas(kOverlayName, 1000);
  // A scene change while the ad is up must not take the overlay with it.
  DontDestroyOnLoad(&canvas->gameObject());
  Transform* root = &canvas->transform();
  ui::Image* backdrop = ui::CreateImage("Backdrop", root, {1280, 720}, {0, 0}, {}, Color(0, 0, 0, 0.96f));
  backdrop->rectTransform().Stretch();
  ui::Sprite sprite;
  sprite.picture = c.picture;
  ui::Button* creative = ui::CreateButton("HouseAdCreative", root, "", {960, 540}, {0, 10}, sprite);
  if (auto* img = creative->gameObject().GetComponent<ui::Image>()) {
    img->preserveAspect = true;
    if (!c.picture) img->color = Color(0.2f, 0.25f, 0.35f, 1);
  }
  creative->onClick.AddListener([] { ClickCreative(); });
  ui::Text* name = ui::CreateText("HouseAdName", root, c.label, {900, 50}, {0, -310}, 34);
  name->alignment = ui::TextAnchor::MiddleCenter;
  name->color = Color::White();
  ui::Text* badge = ui::CreateText("HouseAdBadge", root, s.ad->kind == Kind::Rewarded ? "Rewarded video" : "Ad",
                                   {400, 40}, {-420, 320}, 26);
  badge->color = Color(1, 0.83f, 0.24f, 1);
  ui::Text* countdown = ui::CreateText(kCountdownTextName, root, "", {500, 44}, {290, 320}, 28);
  countdown->alignment = ui::TextAnchor::MiddleRight;
  countdown->color = Color::White();
  ui::Button* close = ui::CreateButton(kCloseButtonName, root, "X", {64, 64}, {600, 320});
  close->onClick.AddListener([] { Close(); });
  // A video can be closed from the start, at the cost of its reward; an interstitial's button
  // waits for UpdateOverlay.
  close->gameObject().SetActive(s.ad->kind == Kind::Rewarded);
  s.overlay = &canvas->gameObject();
  s.countdown = countdown;
  s.closeButton = &close->gameObject();
}

void UpdateOverlay(Screen& s) {
  const NetworkSettings& cfg = N().settings;
  const bool rewarded = s.ad->kind == Kind::Rewarded;
  // With the default 2 seconds, an interstitial at 0.5 elapsed has 1.5 left, which rounds up to
  // "Close in 2"; at 2 the text empties and the button appears.
  const double limit = rewarded ? cfg.videoSeconds : cfg.interstitialCloseSeconds;
  const double left = std::max(0.0, limit - s.elapsed);
  if (ui::Text* t = s.countdown.Get()) {
    if (rewarded)
      t->text = left > 0 ? "Reward in " + SecondsText(left) + " s" : "Reward earned";
    else
      t->text = left > 0 ? "Close in " + SecondsText(left) : "";
  }
  if (GameObject* close = s.closeButton.Get(); close && !rewarded && left <= 0) close->SetActive(true);
}

void EndScreen() {
  Screen& s = N().screen;
  if (Engine::Exists())
    if (GameObject* o = s.overlay.Get()) Destroy(o);
  s = Screen{};
}

// Copies the callback and its argument into a self-contained call, so Tick can run it after the ad
// and its owner are gone. An unset handler gives an empty function, which Tick skips.
std::function<void()> Bound(const Handlers& h, const Event& e) {
  switch (e.type) {
    case EventType::Loaded: return h.loaded;
    case EventType::FailedToLoad:
      if (h.failedToLoad) return [f = h.failedToLoad, m = e.message] { f(m); };
      return nullptr;
    case EventType::Opening: return h.opening;
    case EventType::FailedToShow:
      if (h.failedToShow) return [f = h.failedToShow, m = e.message] { f(m); };
      return nullptr;
    case EventType::EarnedReward:
      if (h.earned) return [f = h.earned, r = e.reward] { f(r); };
      return nullptr;
    case EventType::Closed: return h.closed;
    case EventType::LeftApplication: return h.left;
  }
  return nullptr;
}

void Tick() {
  Network& n = N();
  const double now = Time::unscaledTime();
  // The first Tick counts zero, and so does a clock that steps back. lastTime moves on during a
  // pause too, so the paused time isn't added on return.
  double dt = n.lastTime < 0 ? 0 : std::max(0.0, now - n.lastTime);
  n.lastTime = now;
  if (Application::IsPaused()) dt = 0;

  if (n.initialized && !n.initCallbacks.empty()) {
    // Moved out first, so a callback that calls Initialize again adds to a fresh list for the next
    // frame instead of the one being walked.
    auto callbacks = std::move(n.initCallbacks);
    n.initCallbacks.clear();
    for (auto& cb : callbacks)
      if (cb) cb();
  }

  for (AdObject* ad : n.ads) {
    if (ad->state != AdObject::State::Loading) continue;
    ad->loadLeft -= dt;
    if (ad->loadLeft > 0) continue;
    if (ad->unitId.empty()) {
      ad->state = AdObject::State::Idle;
      Queue(ad, EventType::FailedToLoad, "Invalid ad unit id");
      continue;
    }
    std::optional<HouseCreative> creative;
    // Banners never ask the source, so they end in "No fill" below; so do the other kinds when no
    // source is set or it returns nothing.
    if (ad->kind != Kind::Banner && n.source) creative = n.source();
    if (!creative) {
      ad->state = AdObject::State::Idle;
      Queue(ad, EventType::FailedToLoad, "No fill");
      continue;
    }
    ad->creative = std::move(creative);
    ad->state = AdObject::State::Loaded;
    Queue(ad, EventType::Loaded);
  }

  Screen& s = n.screen;
  if (s.ad) {
    s.elapsed += dt;
    const bool rewarded = s.ad->kind == Kind::Rewarded;
    // Checked before the close request, so a close that falls in the frame where the countdown
    // ends still earns the reward, and EarnedReward is queued ahead of Closed.
    if (rewarded && !s.rewardGranted && s.elapsed >= n.settings.videoSeconds) {
      s.rewardGranted = true;
      Queue(s.ad, EventType::EarnedReward, {}, Reward{n.settings.rewardAmount, n.settings.rewardType});
    }
    UpdateOverlay(s);
    if (s.closeRequested) {
      AdObject* ad = s.ad;
      ad->state = AdObject::State::Used;
      EndScreen();
      ExitApp(false);
      Queue(ad, EventType::Closed);
    }
  }

  // Events queued by handlers run next frame, as a network delivers them.
  std::deque<Pending> batch;
  // Swapping takes everything queued so far, including this Tick's own load, reward and close
  // events, which therefore arrive in the same frame.
  batch.swap(n.pending);
  while (!batch.empty()) {
    Pending p = std::move(batch.front());
    batch.pop_front();
    if (std::find(n.ads.begin(), n.ads.end(), p.target) == n.ads.end()) continue;
    std::function<void()> call = Bound(p.target->handlers ? p.target->handlers() : Handlers{}, p.event);
    const bool orphanClosed = p.event.type == EventType::Closed &&
                              std::any_of(n.orphans.begin(), n.orphans.end(), [&](auto& o) { return o.get() == p.target; });
    // An orphan's life ends with Closed. It is freed before the handler runs; `call` holds its own
    // copies of what it needs.
    if (orphanClosed) std::erase_if(n.orphans, [&](auto& o) { return o.get() == p.target; });
    if (call) call();
    // A handler may have dropped later targets; the check above runs per event.
  }
}

void StartLoad(AdObject& ad) {
  EnsureSystem();
  ++N().loads[KindName(ad.kind)];
  ad.creative.reset();
  ad.state = AdObject::State::Loading;
  ad.loadLeft = N().settings.loadSeconds;
}

bool StartShow(AdObject& ad) {
  Network& n = N();
  if (ad.state != AdObject::State::Loaded || n.screen.ad) return false;
  ad.state = AdObject::State::Showing;
  n.screen = Screen{};
  n.screen.ad = &ad;
  BuildOverlay(n.screen);
  UpdateOverlay(n.screen);
  ExitApp(true);
  Queue(&ad, EventType::Opening);
  return true;
}

}  // namespace

AdObject::AdObject(Kind k, std::string id, std::function<Handlers()> h)
    : kind(k), unitId(std::move(id)), handlers(std::move(h)) {
  N().ads.push_back(this);
}

void Release(std::unique_ptr<AdObject>& ad, const Handlers& snapshot) {
  if (!ad) return;
  if (ad->state == AdObject::State::Showing && N().screen.ad == ad.get()) {
    // The old function reads the owner through `this`, so it is replaced before the owner can
    // disappear.
    ad->handlers = [snapshot] { return snapshot; };
    N().orphans.push_back(std::move(ad));
  }
  ad.reset();
}

// Takes this ad out of the list, the queue and the screen record, since all three hold plain
// pointers to it. If it is on screen, the overlay comes down and no Closed event follows.
AdObject::~AdObject() {
  Network& n = N();
  std::erase(n.ads, this);
  std::erase_if(n.pending, [this](const Pending& p) { return p.target == this; });
  if (n.screen.ad == this) {
    EndScreen();
    ExitApp(false);
  }
}

void SetCreativeSource(CreativeSource source) { N().source = std::move(source); }
NetworkSettings& Settings() { return N().settings; }

AdRequestBuilder& AdRequestBuilder::AddTestDevice(std::string id) {
  if (!id.empty()) request.testDevices.push_back(std::move(id));
  return *this;
}
AdRequestBuilder& AdRequestBuilder::AddKeyword(std::string keyword) {
  request.keywords.push_back(std::move(keyword));
  return *this;
}
AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool value) {
  request.childDirected = value;
  return *this;
}
AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
  request.extras.emplace_back(std::move(key), std::move(value));
  return *this;
}

namespace MobileAds {
void Initialize(std::function<void()> onComplete) {
  EnsureSystem();
  N().initialized = true;
  // Queued even when the network is already up, so a second call gets its callback too; an empty
  // one is skipped in Tick.
  N().initCallbacks.push_back(std::move(onComplete));
}
bool IsInitialized() { return N().initialized; }
void SetiOSAppPauseOnBackground(bool value) { N().iosPauseOnBackground = value; }
}  // namespace MobileAds

// --- Banner ---------------------------------------------------------------------------------

BannerView::BannerView(std::string adUnitId, AdSize, AdPosition)
    : ad(std::make_unique<AdObject>(Kind::Banner, std::move(adUnitId), [this] {
        // Read when an event is delivered, so callbacks assigned after construction count.
        // Capturing `this` relies on the owner not being copied or moved, which the deleted copy
        // operations ensure.
        return Handlers{OnAdLoaded, OnAdOpening, OnAdClosed, OnAdLeavingApplication, OnAdFailedToLoad, nullptr, nullptr};
      })) {}
BannerView::~BannerView() { Destroy(); }
void BannerView::LoadAd(const AdRequest&) {
  if (ad) StartLoad(*ad);
}
void BannerView::Destroy() {
  Release(ad, Handlers{OnAdLoaded, OnAdOpening, OnAdClosed, OnAdLeavingApplication, OnAdFailedToLoad, nullptr, nullptr});
}

// --- Interstitial ---------------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string adUnitId)
    : ad(std::make_unique<AdObject>(Kind::Interstitial, std::move(adUnitId), [this] {
        return Handlers{OnAdLoaded, OnAdOpening, OnAdClosed, OnAdLeavingApplication, OnAdFailedToLoad, nullptr, nullptr};
      })) {}
InterstitialAd::~InterstitialAd() { Destroy(); }
void InterstitialAd::LoadAd(const AdRequest&) {
  if (ad) StartLoad(*ad);
}
bool InterstitialAd::IsLoaded() const { return ad && ad->state == AdObject::State::Loaded; }
void InterstitialAd::Show() {
  if (ad) StartShow(*ad);
}
// Afterwards the ad pointer is null: LoadAd and Show then do nothing and IsLoaded returns false.
void InterstitialAd::Destroy() {
  Release(ad, Handlers{OnAdLoaded, OnAdOpening, OnAdClosed, OnAdLeavingApplication, OnAdFailedToLoad, nullptr, nullptr});
}

// --- Rewarded video -------------------------------------------------------------------------

RewardedAd::RewardedAd(std::string adUnitId)
    : ad(std::make_unique<AdObject>(Kind::Rewarded, std::move(adUnitId), [this] {
        // The empty fourth slot is the leave event: a tap on the creative still queues it, but
        // Bound finds no callback to run.
        return Handlers{OnAdLoaded, OnAdOpening, OnAdClosed, nullptr, OnAdFailedToLoad, OnAdFailedToShow, OnUserEarnedReward};
      })) {}
RewardedAd::~RewardedAd() {
  Release(ad, Handlers{OnAdLoaded, OnAdOpening, OnAdClosed, nullptr, OnAdFailedToLoad, OnAdFailedToShow, OnUserEarnedReward});
}
void RewardedAd::LoadAd(const AdRequest&) {
  if (ad) StartLoad(*ad);
}
bool RewardedAd::IsLoaded() const { return ad && ad->state == AdObject::State::Loaded; }
void RewardedAd::Show() {
  if (!ad) return;
  if (ad->state != AdObject::State::Loaded) {
    Queue(ad.get(), EventType::FailedToShow, "Ad is not ready");
    return;
  }
  // The state was checked above, so StartShow can refuse only because the screen is taken.
  // InterstitialAd::Show drops that result without an event.
  if (!StartShow(*ad)) Queue(ad.get(), EventType::FailedToShow, "Another ad is on screen");
}

// --- The player's side ----------------------------------------------------------------------

std::optional<ShownAd> Showing() {
  const Screen& s = N().screen;
  if (!s.ad) return std::nullopt;
  const NetworkSettings& cfg = N().settings;
  ShownAd shown;
  shown.rewarded = s.ad->kind == Kind::Rewarded;
  shown.label = s.ad->creative ? s.ad->creative->label : "";
  // Uses the same limits as UpdateOverlay; the two must change together, or Close would disagree
  // with the button the player sees.
  const double limit = shown.rewarded ? cfg.videoSeconds : cfg.interstitialCloseSeconds;
  shown.secondsLeft = static_cast<float>(std::max(0.0, limit - s.elapsed));
  shown.closeShown = shown.rewarded || shown.secondsLeft <= 0;
  return shown;
}

bool Close() {
  std::optional<ShownAd> shown = Showing();
  if (!shown || !shown->closeShown) return false;
  // Only a request: Tick takes the overlay down in the next frame, so the button isn't destroyed
  // inside its own click.
  N().screen.closeRequested = true;
  return true;
}

// The ad stays up after a tap, and each tap queues LeftApplication, even when the link is empty
// and nothing opens.
bool ClickCreative() {
  Screen& s = N().screen;
  if (!s.ad || !s.ad->creative) return false;
  if (!s.ad->creative->link.empty()) Application::OpenURL(s.ad->creative->link);
  Queue(s.ad, EventType::LeftApplication);
  return true;
}

namespace partners {
void SetFurtherNetworkGdprConsent(bool value) { N().partnerState.furtherNetworkConsent = value; }
void AppLovinSetHasUserConsent(bool value) { N().partnerState.appLovinConsent = value; }
void AppLovinSetIsAgeRestrictedUser(bool value) { N().partnerState.appLovinAgeRestricted = value; }
void AppLovinInitialize() { N().partnerState.appLovinInitialized = true; }
void IronSourceSetConsent(bool value) { N().partnerState.ironSourceConsent = value; }
void InMobiUpdateGdprConsent(const std::map<std::string, std::string>& consent) {
  N().partnerState.inMobiConsent = consent;
  ++N().partnerState.consentCalls;
}
const State& Current() { return N().partnerState; }
}  // namespace partners

void ResetNetwork() {
  Network& n = N();
  if (n.screen.overlay.Get() && Engine::Exists()) EndScreen();
  // Emptied before the orphans are freed, so their destructors find no ad on screen. Ads still
  // held by their owners stay registered.
  n.screen = Screen{};
  n.initialized = false;
  n.iosPauseOnBackground = false;
  n.initCallbacks.clear();
  n.pending.clear();
  n.partnerState = {};
  n.loads.clear();
  n.orphans.clear();
  n.lastTime = -1;
  n.source = nullptr;
  n.settings = NetworkSettings{};
}

int LoadsRequested(const std::string& kind) {
  auto it = N().loads.find(kind);
  return it == N().loads.end() ? 0 : it->second;
}

}  // namespace cc::ads
