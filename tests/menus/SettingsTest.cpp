// The settings panel and the level's ChangeShadows: sound, shadows and the quality rule.
#include "flow/Keys.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "support/MenuFixture.h"
#include "menus/SettingPanel.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Resources.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

namespace cc::test {
namespace {

TEST(Settings, OpeningWritesTheShadowChoiceAgainAndAppliesIt) {
  for (int stored : {0, 1}) {
    MenuFixture f;
    flow::keys::ShadowToggle.Set(stored);
    ASSERT_TRUE(f.Tap("Settings Button"));
    EXPECT_EQ(flow::keys::ShadowToggle.Get(), stored);
    ASSERT_NE(SceneSun(), nullptr);
    EXPECT_EQ(SceneSun()->shadows, stored ? LightShadows::Soft : LightShadows::None);
    EXPECT_EQ(f.Get<ui::Image>("Shadows On")->sprite.name, stored ? "ui/toggle-on" : "ui/toggle-off");
    ASSERT_TRUE(f.Tap(stored ? "Shadows Off" : "Shadows On"));
    EXPECT_EQ(flow::keys::ShadowToggle.Get(), 1 - stored);
  }
}

TEST(Settings, MutingIsStoredAndHeardAtOnce) {
  MenuFixture f;
  ASSERT_TRUE(f.Tap("Settings Button"));
  ASSERT_TRUE(f.Tap("Sound Off"));
  EXPECT_EQ(flow::keys::Sound.Get(), 0);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // A screen that starts later stays muted.
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  ASSERT_TRUE(f.Tap("Settings Button"));
  ASSERT_TRUE(f.Tap("Sound On"));
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(flow::keys::Sound.Get(), 1);
}

TEST(Settings, QualityButtonsSetTheLevelAndTheReflections) {
  MenuFixture f;
  ASSERT_TRUE(f.Tap("Settings Button"));
  ASSERT_TRUE(f.Tap("Quality Low"));
  EXPECT_EQ(flow::keys::Quality.Get(), 0);
  EXPECT_EQ(QualityLevel(), 0);
  EXPECT_EQ(RenderSettings::Current().customReflection, nullptr);
  ASSERT_TRUE(f.Tap("Quality High"));
  EXPECT_EQ(flow::keys::Quality.Get(), 2);
  EXPECT_EQ(QualityLevel(), 2);
  EXPECT_NE(RenderSettings::Current().customReflection, nullptr);
  EXPECT_EQ(RenderSettings::Current().defaultReflectionMode, ReflectionMode::Custom);
}

// Low quality stored, a level entered from the menu without opening the settings: the level
// runs at the menu's level 2 but without reflections; the settings opened in the level
// switch to 0.
TEST(Settings, LevelEnteredWithoutTheSettingsKeepsTheMenusQuality) {
  MenuFixture f;
  flow::keys::Quality.Set(0);
  f.h.Relaunch(flow::kMainMenu);
  f.h.Frames(2);
  EXPECT_EQ(QualityLevel(), 2) << "the menu always renders at high quality";
  SceneManager::LoadScene(flow::CareerLevelScene(1));
  f.h.Frames(3);
  EXPECT_EQ(QualityLevel(), 2);
  EXPECT_EQ(RenderSettings::Current().customReflection, nullptr);
  GameObject* panel = Resources::Instantiate(flow::names::kSettingPanelPrefab);
  ASSERT_NE(panel, nullptr);
  panel->transform().GetChild(0)->gameObject().SetActive(true);
  f.h.Frame();
  EXPECT_EQ(QualityLevel(), 0);
}

}  // namespace
}  // namespace cc::test
