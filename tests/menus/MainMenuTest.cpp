// The main menu as a player meets it: first-run bonus, rate prompt, control scheme, modes,
// the chase unlock, the links it opens and the back key.
#include "flow/Scenes.h"
#include "menus/MainMenu.h"

#include "flow/Keys.h"
#include "menus/BackButtonInput.h"
#include "support/MenuFixture.h"
#include "garage/CarSelection.h"
#include "platform/core/Application.h"
#include "platform/store/PlayerPrefs.h"

namespace cc::test {
namespace {

TEST(MainMenu, FreshInstallShowsTheBonusAndNoRatePrompt) {
  MenuFixture f;
  EXPECT_EQ(flow::keys::Coins.Get(), 5000);
  EXPECT_EQ(flow::keys::IsFirstRun.Get(), 1);
  EXPECT_EQ(f.TextOf("Coins text"), "5000");
  EXPECT_EQ(f.TextOf("Gems text"), "0");
  EXPECT_FALSE(f.Open("Rate Panel"));
  EXPECT_EQ(flow::keys::Car.Get(0), 1) << "the first car is the player's from the start";
  // A second start pays nothing more.
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  // Relaunch starts the menu again on the same stored keys, so a bonus paid on each start would
  // read 10000 here.
  EXPECT_EQ(flow::keys::Coins.Get(), 5000);
}

TEST(MainMenu, RatePromptFromTheFifthStartUntilAccepted) {
  MenuFixture f;
  // Stored before the relaunches so that it is in place when Rate Yes is tapped: the last URL
  // opened must be exactly this one.
  flow::keys::RateURL.Set("https://example.com/rate");
  // The fixture's start was the first.
  for (int start = 2; start <= 6; ++start) {
    f.h.Relaunch(flow::kMainMenu);
    f.h.Frames(2);
    // Starts 2, 3 and 4 must stay without the panel and 5 must show it. Start 6 proves that a
    // prompt left unanswered comes back on the next start.
    EXPECT_EQ(f.Open("Rate Panel"), start >= 5) << "start " << start;
  }
  ASSERT_TRUE(f.Tap("Rate Yes"));
  EXPECT_EQ(flow::keys::Rate.Get(), 1);
  EXPECT_EQ(flow::keys::RateGame.Get(), 1.0f);
  ASSERT_FALSE(Application::OpenedURLs().empty());
  EXPECT_EQ(Application::OpenedURLs().back(), "https://example.com/rate");
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  // This is the seventh start, past the point where the prompt appeared, so it is the accepted
  // answer that keeps the panel closed.
  EXPECT_FALSE(f.Open("Rate Panel"));
}

// Each menu start checks the prompt's counter: it climbs to the threshold and stays, and
// the "never" answer's -1 climbs back the same way.
TEST(MainMenu, EveryStartCountsTowardsTheRatePromptUpToItsThreshold) {
  MenuFixture f;
  EXPECT_EQ(flow::keys::NUMOFLEVELPLAYED.Get(), 3) << "the default 2, counted once by the first start";
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  EXPECT_EQ(flow::keys::NUMOFLEVELPLAYED.Get(), 3) << "stays at the threshold";
  // One start adds one: -1 becomes 0 below, just as the default 2 became 3 above. Only at 3 does a
  // start leave the value alone.
  flow::keys::NUMOFLEVELPLAYED.Set(-1);
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  EXPECT_EQ(flow::keys::NUMOFLEVELPLAYED.Get(), 0);
}

TEST(MainMenu, EmptyRateLinkDimsTheRateButton) {
  // No RateURL is stored in this test, unlike in the rate prompt test, so the button is seen as it
  // looks without one.
  MenuFixture f;
  auto* group = f.Get<ui::CanvasGroup>("Rate Button");
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(group->interactable);
}

TEST(MainMenu, ControlSchemeButtonsShowTheStoredChoice) {
  MenuFixture f;
  // Looks the image up on each call, so the checks after the tap read the colour of that moment
  // and not an earlier one.
  auto alpha = [&](const char* name) { return f.Get<ui::Image>(name)->color.a; };
  EXPECT_FLOAT_EQ(alpha("Buttons Button"), 1.0f) << "never stored counts as buttons";
  EXPECT_FLOAT_EQ(alpha("Tilt Button"), 0.6f);
  ASSERT_TRUE(f.Tap("Tilt Button"));
  EXPECT_EQ(flow::keys::GameMode.Get(), "Tilt");
  EXPECT_FLOAT_EQ(alpha("Tilt Button"), 1.0f);
  EXPECT_FLOAT_EQ(alpha("Buttons Button"), 0.6f);
}

TEST(MainMenu, StuntModeCountsEveryEntryAndFreeRoamSetsItsFlag) {
  MenuFixture f;
  // Passing false enters stunt mode and true enters free roam. The calls follow each other with no
  // frame run in between, so they reach the same menu. Three stunt entries add up to 3.0, while
  // two free roam entries leave FreeMode at 1.0.
  for (int i = 0; i < 3; ++i) MainMenu::instance->FreeMode(false);
  EXPECT_EQ(flow::keys::StuntMode.Get(), 3.0f);
  EXPECT_EQ(flow::keys::IsStuntMode.Get(), 1);
  MainMenu::instance->FreeMode(true);
  MainMenu::instance->FreeMode(true);
  EXPECT_EQ(flow::keys::FreeMode.Get(), 1.0f);
  // The last entry decides: the flag was 1 after the stunt calls and has to fall back to 0.
  EXPECT_EQ(flow::keys::IsStuntMode.Get(), 0);
  EXPECT_EQ(flow::keys::Mode.Get(), "Free");
  EXPECT_TRUE(f.h.RunUntilScene(flow::kFreeMode, 20));
}

// Opens the mode panel the way a player does: garage, then select.
void OpenModes(MenuFixture& f) {
  // An ASSERT that fails in here only returns from this helper. The calling test carries on, so
  // its own checks then fail as well.
  ASSERT_TRUE(f.Tap("Play Button", 100));
  ASSERT_TRUE(f.Tap("Select Button"));
  ASSERT_TRUE(f.Open("Mode Panel"));
}

TEST(MainMenu, ChaseUnlocksAtExactlyItsPriceAndNotOneCoinShort) {
  struct Case {
    int coins;
    bool unlocks;
  } cases[] = {{10000, true}, {9999, false}};
  for (const Case& c : cases) {
    // Built anew for each case, because the unlock bought with 10000 coins must not carry over
    // into the 9999 case.
    MenuFixture f;
    flow::keys::Coins.Set(c.coins);
    OpenModes(f);
    // Holding the full price is not enough: the mode stays locked until the purchase is made, in
    // both cases.
    EXPECT_FALSE(f.Get<ui::CanvasGroup>("Chase Button")->interactable);
    EXPECT_TRUE(f.Open("Chase Lock"));
    ASSERT_TRUE(f.Tap("Unlock Chase Button"));
    EXPECT_EQ(f.TextOf("Unlock Amount"), "10000");
    auto* unlock = f.Get<ui::CanvasGroup>("Unlock Button");
    EXPECT_EQ(unlock->interactable, c.unlocks) << c.coins;
    EXPECT_FLOAT_EQ(unlock->alpha, c.unlocks ? 1.0f : 0.5f);
    // The result of the tap is not asserted, since with 9999 coins the button is not interactable.
    // The stored keys tell the outcome: 10000 - 10000 leaves 0 coins and the mode unlocked, while
    // 9999 stays 9999 and the mode locked.
    f.Tap("Unlock Button");
    EXPECT_EQ(flow::keys::PoliceModeUnlocked.Get(), c.unlocks ? 1 : 0) << c.coins;
    EXPECT_EQ(flow::keys::Coins.Get(), c.unlocks ? 0 : c.coins);
    EXPECT_EQ(f.Get<ui::CanvasGroup>("Chase Button")->interactable, c.unlocks);
    EXPECT_EQ(f.Open("Unlock Chase Button"), !c.unlocks) << "bought once, never again";
  }
}

TEST(MainMenu, CareerGoesToTheLevelSelection) {
  MenuFixture f;
  OpenModes(f);
  ASSERT_TRUE(f.Tap("Career Button"));
  EXPECT_EQ(flow::keys::Mode.Get(), "Career");
  EXPECT_TRUE(f.h.RunUntilScene(flow::kLevelSelection, 5));
}

TEST(MainMenu, LinksAreOpenedWithEveryValueEncoded) {
  MenuFixture f;
  ASSERT_TRUE(f.Tap("Share Button"));
  EXPECT_EQ(flow::keys::Share.Get(), 1.0f);
  ASSERT_FALSE(Application::OpenedURLs().empty());
  const std::string share = Application::OpenedURLs().back();
  // The inner link's own colon, slashes, question mark and equals sign turn into %3A, %2F, %3F and
  // %3D, so its id parameter stays part of the u value. The plain ampersands then start caption
  // and description.
  EXPECT_EQ(share,
            "https://crashcourse-game.example/share/sharer/sharer.php?u=https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2F"
            "details%3Fid%3Dcom.crashcourse.game&caption=Good3&description=Good2");
  ASSERT_TRUE(f.Tap("Like Button"));
  EXPECT_EQ(flow::keys::LikeFacebook.Get(), 1.0f);
  EXPECT_EQ(Application::OpenedURLs().back(), "https://www.facebook.com/crashcoursegame");
}

TEST(MainMenu, BackKeyClosesTheTopmostThingFirst) {
  MenuFixture f;
  auto* back = FindObjectOfType<BackButtonInput>();
  ASSERT_NE(back, nullptr);
  auto step = [&] {
    // The result is kept before the two frames run, so it tells whether this step found something
    // to do, and the checks that follow see the panels after the change.
    const bool acted = back->BackStep();
    f.h.Frames(2);
    return acted;
  };
  // On the root panel: the quit confirmation opens, then closes.
  EXPECT_TRUE(step());
  EXPECT_TRUE(f.Open("Quit Panel"));
  EXPECT_TRUE(step());
  EXPECT_FALSE(f.Open("Quit Panel"));
  // Garage with the bumper menu open: only that closes; the next back leaves the garage.
  ASSERT_TRUE(f.Tap("Play Button", 100));
  auto* garage = FindObjectOfType<CarSelection>();
  garage->ToggleUpgradeMenu(true);
  f.h.Frames(2);
  EXPECT_TRUE(step());
  EXPECT_FALSE(f.Open("Upgrade Menu"));
  EXPECT_TRUE(f.Open("Garage Panel"));
  // The gem video popup over the garage: only the popup closes.
  f.Object("Watch Video Gem")->SetActive(true);
  // The popup was switched on directly over the open garage, so it takes one step to close it and
  // a second one, below, to leave the garage.
  EXPECT_TRUE(step());
  EXPECT_FALSE(f.Open("Watch Video Gem"));
  EXPECT_TRUE(f.Open("Garage Panel"));
  EXPECT_TRUE(step());
  EXPECT_FALSE(f.Open("Garage Panel"));
  EXPECT_TRUE(f.Open("Root Panel"));
  // The mode selection goes back to the garage, not to the root panel.
  ASSERT_TRUE(f.Tap("Play Button", 100));
  ASSERT_TRUE(f.Tap("Select Button"));
  EXPECT_TRUE(step());
  EXPECT_FALSE(f.Open("Mode Panel"));
  EXPECT_TRUE(f.Open("Garage Panel"));
  EXPECT_FALSE(f.Open("Root Panel"));
  // Settings and achievements return to the root panel.
  back->BackStep();
  // The step just before left the garage for the root panel. It is called without the helper
  // because two frames are too short a wait here: the Settings button is tapped next.
  f.h.Frames(100);
  ASSERT_TRUE(f.Tap("Settings Button"));
  EXPECT_TRUE(step());
  EXPECT_FALSE(f.Open("Settings Panel"));
  EXPECT_TRUE(f.Open("Root Panel"));
  ASSERT_TRUE(f.Tap("Achievements Button"));
  EXPECT_TRUE(f.Open("Achievements"));
  EXPECT_TRUE(step());
  EXPECT_FALSE(f.Open("Achievements"));
  EXPECT_TRUE(f.Open("Root Panel"));
}

TEST(MainMenu, QuitConfirmationEndsTheGame) {
  MenuFixture f;
  ASSERT_TRUE(f.Tap("Quit Button"));
  ASSERT_TRUE(f.Tap("Quit No"));
  // Declining must leave no request behind, and the next tap on Quit Button shows that the
  // confirmation can be opened again.
  EXPECT_FALSE(Application::QuitRequested());
  ASSERT_TRUE(f.Tap("Quit Button"));
  ASSERT_TRUE(f.Tap("Quit Yes"));
  EXPECT_TRUE(Application::QuitRequested());
  // The request is held by Application and not by the fixture, so it is cleared here to keep it
  // from reaching tests that run later in the same process, such as loops that stop once a quit is
  // requested.
  Application::ResetRunState();
}

}  // namespace
}  // namespace cc::test
