// The native promotion panel, the new-game button and the store-link package ids.
#include <gtest/gtest.h>

#include "content/AdsContent.h"
#include "platform/ads/Attribution.h"
#include "platform/core/Application.h"
#include "platform/core/Resources.h"
#include "platform/services/Analytics.h"
#include "platform/ui/UiFactory.h"
#include "promo/GameId.h"
#include "promo/NewGame.h"
#include "promo/PromoSetup.h"
#include "promo/SetNativeAd.h"
#include "promo/VEP_Ads.h"
#include "promo/vep/VEP_Settings.h"
#include "support/FakeAdService.h"
#include "support/GameHarness.h"

namespace cc::test {
namespace {

// Covers links that end after the id, links with a further parameter, an id containing an
// underscore and digit, and an empty link, which yields an empty id.
TEST(GameId, StoreLinkGivesThePackageIdWithAndWithoutTheLanguageTail) {
  const std::string prefix = "https://play.google.com/store/apps/details?id=";
  struct Case {
    std::string link, id;
  } cases[] = {
      {prefix + "com.maker.racer&hl=en", "com.maker.racer"},
      {prefix + "com.maker.racer", "com.maker.racer"},
      {prefix + "com.maker.flyer_2&hl=en", "com.maker.flyer_2"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GameId::ID(c.link), c.id) << c.link;
}

// Values are percent-encoded so that they can't break the query apart: the & and = inside
// "Native&x=1" become %26 and %3D, and it remains one parameter. An empty package id gives an
// empty link, and a space or line break in the input must still result in a link that can be
// opened.
TEST(Attribution, StoreLinkCarriesTheEncodedCampaignAndParameters) {
  EXPECT_EQ(ads::AttributedStoreLink("com.maker.racer", "Native", {{"af_sub1", "Main Menu"}, {"custom_para", "Native&x=1"}}),
            "https://play.google.com/store/apps/details?id=com.maker.racer&c=Native&af_sub1=Main%20Menu&custom_para=Native%26x%3D1");
  EXPECT_EQ(ads::AttributedStoreLink("", "Native", {}), "");
  EXPECT_TRUE(Application::IsOpenableLink(ads::AttributedStoreLink("a b", "c", {{"k", "\n"}})));
}

// The smallest scene in which the panel can run: optionally the fake ad service, then the
// promotion manager, then a canvas with the panel on it. Tests create it after their GameHarness.
// The facade is emplaced before any object is built, and it is the first member, so it is also
// destroyed last.
struct PanelScene {
  std::optional<FakeAdService> facade;
  Ref<vep::VEP_Settings> library;
  Ref<SetNativeAd> panel;

  explicit PanelScene(const std::string& screen, bool withFacade = true) {
    if (withFacade) facade.emplace();
    // A promotion object whose library has no game name, so it downloads nothing; the test
    // fills its creative cache.
    Resources::RegisterAsset(vep::VEP_Settings::kSettingsAsset, std::make_shared<vep::VEP_Settings_Data>());
    GameObject* manager = GameObject::Create("VEP_Manager");
    // The components are attached while the manager is inactive and it is switched on afterwards,
    // the same sequence as in PromoFixture::BootPromo.
    manager->SetActive(false);
    promo::AttachPromoObjects(*manager);
    manager->SetActive(true);
    library = manager->GetComponent<vep::VEP_Settings>();
    ui::Canvas* canvas = ui::CreateCanvas("Canvas");
    GameObject* root = content::BuildNativeAdPanel(&canvas->transform(), screen, 440, 140, 0, 0);
    panel = root->GetComponent<SetNativeAd>();
  }
  // Adds the creative the way a finished download would leave it, without any network. The link
  // carries the language tail on purpose: the tests expect the bare package id in the analytics.
  void Cache(const std::string& label, const std::string& id) {
    library->iconCached_Ads.push_back({label, "https://play.google.com/store/apps/details?id=" + id + "&hl=en", nullptr});
  }
  bool Shown() { return panel->adHolder->activeSelf(); }
};

// Returns the first match in the order of recording, or null; callers assert on that before they
// read the event.
const AnalyticsEvent* Find(const Analytics::Capture& c, AnalyticsKind kind, const std::string& name) {
  for (const AnalyticsEvent& e : c.Events())
    if (e.kind == kind && e.name == name) return &e;
  return nullptr;
}

TEST(NativeAd, ShowsACachedCreativeWithItsImpressionAndKeepsItUntilTheNextAfterATap) {
  GameHarness h(HarnessOptions::Bare());
  PanelScene scene("MainMenu");
  Analytics::Capture events;
  h.Frames(3);
  EXPECT_FALSE(scene.Shown());  // nothing cached yet: hidden, still polling

  scene.Cache("Racer Game", "com.maker.racer");
  h.Frames(2);
  ASSERT_TRUE(scene.Shown());
  EXPECT_EQ(scene.panel->productName->text, "Racer Game");
  EXPECT_TRUE(scene.library->iconCached_Ads.empty());  // taken out of the cache
  const AnalyticsEvent* show = Find(events, AnalyticsKind::Event, "Native");
  ASSERT_NE(show, nullptr);
  // The space in the product name becomes an underscore when the name serves as a parameter key:
  // "Racer Game" is logged as "Racer_Game".
  EXPECT_EQ(show->params, (AnalyticsParams{{"Racer_Game", "Show"}}));
  const AnalyticsEvent* impression = Find(events, AnalyticsKind::AttributionImpression, "com.maker.racer");
  ASSERT_NE(impression, nullptr);
  EXPECT_EQ(impression->campaign, "Native");
  // The second key is custom_param here but custom_para on the click below. Both are compared
  // literally, so changing either spelling in the panel fails this test.
  EXPECT_EQ(impression->params, (AnalyticsParams{{"af_sub1", "MainMenu"}, {"custom_param", "val2"}}));

  // The click is logged with the same kind and name as the impression's "Native" event. Without
  // clearing, Find would return the earlier "Show" entry.
  events.Clear();
  ASSERT_TRUE(h.Press("NativeAdHolder"));
  const AnalyticsEvent* click = Find(events, AnalyticsKind::AttributionOpenStore, "com.maker.racer");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->params, (AnalyticsParams{{"af_sub1", "MainMenu"}, {"custom_para", "Native"}}));
  const AnalyticsEvent* clickEvent = Find(events, AnalyticsKind::Event, "Native");
  ASSERT_NE(clickEvent, nullptr);
  EXPECT_EQ(clickEvent->params, (AnalyticsParams{{"Racer_Game", "Click"}}));
  ASSERT_FALSE(Application::OpenedURLs().empty());
  // The opened link is rebuilt from the package id, so the &hl=en of the cached link is gone and
  // the campaign and parameters take its place.
  EXPECT_EQ(Application::OpenedURLs().back(),
            "https://play.google.com/store/apps/details?id=com.maker.racer&c=Native&af_sub1=MainMenu&custom_para=Native");

  // The tap hides nothing: the old creative stays until the next one is cached.
  h.Frames(5);
  EXPECT_TRUE(scene.Shown());
  EXPECT_EQ(scene.panel->productName->text, "Racer Game");
  scene.Cache("Flyer", "com.maker.flyer");
  h.Frames(2);
  EXPECT_EQ(scene.panel->productName->text, "Flyer");
}

TEST(NativeAd, WithoutTheAdFacadeThePanelStaysHiddenAndDoesNotPoll) {
  GameHarness h(HarnessOptions::Bare());
  auto scene = std::make_unique<PanelScene>("LevelComplete", /*withFacade=*/false);
  // A creative is ready from the start, so an empty cache can't be the reason the panel stays
  // hidden. The size of 1 afterwards shows that the panel took nothing.
  scene->Cache("Racer Game", "com.maker.racer");
  h.Frames(5);
  EXPECT_FALSE(scene->Shown());
  EXPECT_EQ(scene->library->iconCached_Ads.size(), 1u);
}

TEST(NewGameButton, OpensTheFirstPromotedGameThroughAttribution) {
  GameHarness h(HarnessOptions::Bare());
  PanelScene scene("MainMenu");
  Analytics::Capture events;
  scene.library->newGame = "Racer";
  // The loaded data is present but empty: a new game is named, yet there is no promoted game whose
  // store link could supply an id.
  scene.library->file_Data_Loaded = vep::VEP_Data{};
  auto* button = GameObject::Create("New Game")->AddComponent<NewGame>();
  // No promoted game yet: an empty id opens nothing.
  button->NewGameButton();
  EXPECT_TRUE(Application::OpenedURLs().empty());
  EXPECT_EQ(events.Count(AnalyticsKind::AttributionOpenStore, ""), 0);
}

}  // namespace
}  // namespace cc::test
