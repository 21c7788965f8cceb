// Scene 3, "Level Selection": the career's sixteen levels as buttons on two pages of eight
// (each button named by its level number, with the number and a lock as its first two
// children), the page switch with its animator state, and the way back to the menu.
#include <string>

#include "content/AdsContent.h"
#include "content/AutoPlayer.h"
#include "content/menus/MenuArt.h"
#include "content/menus/MenuScenes.h"
#include "content/menus/MenuTour.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "menus/LevelScreen.h"
#include "menus/SafeArea.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GameClips.h"
#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiFactory.h"

namespace content::menu {

using namespace cc;

// Builds the scene in one pass: camera, backdrop, safe area, the buttons, then the LevelScreen
// that the two arrows and the Menu button call. The click handlers are attached last because they
// hold references to objects made earlier in the function.
void BuildLevelSelectionScene() {
  RegisterMenuContent();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = flow::tags::kMainCamera;
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color(0.05f, 0.06f, 0.1f, 1);
  cameraObject->AddComponent<AudioListener>();

  ui::Canvas* canvas = ui::CreateCanvas("Level Canvas");
  FitCanvas(*canvas);
  // A backdrop of diagonal stripes behind the page.
  ui::Image* backdrop = ui::CreateImage("Backdrop", &canvas->transform(), {10, 10}, {0, 0}, {}, Color(0.07f, 0.08f, 0.13f, 1));
  backdrop->rectTransform().Stretch();
  // With stretched anchors the size is relative to the parent, so zero means exactly the canvas
  // size; the {10, 10} given at creation does not matter.
  backdrop->rectTransform().sizeDelta = {0, 0};
  backdrop->raycastTarget = false;
  for (int i = 0; i < 7; ++i) {
    // Centres run from -900 to 900 in steps of 300. Tilted by 30 degrees, neighbours lie 300 * cos
    // 30, about 260 units apart, which leaves gaps of about 140 between stripes 120 wide.
    ui::Image* stripe = ui::CreateImage("Stripe", &backdrop->transform(), {120, 4200}, {-900 + i * 300.0f, 0}, {},
                                        Color(1, 0.56f, 0.1f, 0.05f));
    stripe->raycastTarget = false;
    stripe->transform().SetLocalRotation(Euler(0, 0, 30));
  }
  GameObject::Create("Safe Area Detection")->AddComponent<SafeAreaDetection>();
  // Text and buttons go under this rect, while the backdrop hangs on the canvas itself and so
  // still fills the whole screen.
  ui::RectTransform* safe = ui::CreateUiObject("Safe Area", &canvas->transform());
  safe->Stretch();
  safe->sizeDelta = {0, 0};
  safe->gameObject().AddComponent<SafeAreaPanel>();
  Transform* s = &safe->transform();
  AddAdNotification(s);  // an interstitial every 11 s, announced for its last 5

  ui::Text* title = Label("Title", s, "Career", {600, 80}, {0, -70}, 56, palette::kAccent);
  ui::EnsureRect(title->gameObject()).SetAnchors({0.5f, 1}, {0.5f, 1});
  ui::Text* page = Label("Page Caption", s, "Levels 1 - 8", {400, 40}, {0, -125}, 26, palette::kDim);
  ui::EnsureRect(page->gameObject()).SetAnchors({0.5f, 1}, {0.5f, 1});

  ui::RectTransform* grid = ui::CreateUiObject("Level Buttons", s, {900, 380}, {0, -10});
  // State 1 goes with the first page: the caption starts as "Levels 1 - 8" and only those buttons
  // start active. Change the three together.
  grid->gameObject().AddComponent<Animator>()->SetInteger("State", 1);
  for (int level = 1; level <= flow::kCareerLevelCount; ++level) {
    // Levels eight apart share a slot. Level 14 gives slot 13 % 8 = 5, so column 1 and row 1, at x
    // = -330 + 220 = -110 and y = 90 - 190 = -100, the same place as level 6.
    const int slot = (level - 1) % 8, column = slot % 4, row = slot / 4;
    ui::Button* button = MenuButton(std::to_string(level), &grid->transform(), "", {190, 160},
                                    {-330 + column * 220.0f, 90 - row * 190.0f}, Color(1, 0.9f, 0.75f, 1));
    // Child 0: the number; child 1: the lock; a flag under the number decorates it.
    ui::Text* number = Label("Number", &button->transform(), std::to_string(level), {170, 100}, {0, 14}, 64);
    // Has to be created straight after the number to be child 1; anything added between them would
    // shift it.
    Icon("Lock", &button->transform(), sprites::kLock, {70, 70}, {0, 10}, Color(0.36f, 0.04f, 0.04f, 0.9f));
    Icon("Flag", &button->transform(), sprites::kFlag, {34, 34}, {0, -52}, Color(0.36f, 0.04f, 0.04f, 0.8f));
    (void)number;
    button->gameObject().AddComponent<LevelSelection>();
    // The handler keeps a Ref and tests it before the call, so a click does nothing once the
    // LevelSelection is gone.
    Ref<LevelSelection> ref(button->gameObject().GetComponent<LevelSelection>());
    button->onClick.AddListener([ref] { if (ref) ref->LevelChange(); });
    // The second page lies exactly over the first, so its buttons start inactive; otherwise both
    // sets would show and compete for clicks.
    if (level > 8) button->gameObject().SetActive(false);
  }

  GameObject* screenObject = GameObject::Create("Level Screen");
  auto* click = screenObject->AddComponent<AudioSource>();
  click->clip = Resources::Load<AudioClip>(clips::kClick);
  auto* levels = screenObject->AddComponent<LevelScreen>();
  levels->levelButtons = &grid->gameObject();

  Ref<LevelScreen> ref(levels);
  Ref<ui::Text> pageRef(page);
  ui::Button* previous = MenuButton("Previous Page", s, "", {90, 120}, {80, -10}, palette::kPanelLight, sprites::kArrowLeft);
  ui::EnsureRect(previous->gameObject()).SetAnchors({0, 0.5f}, {0, 0.5f});
  ui::Button* next = MenuButton("Next Page", s, "", {90, 120}, {-80, -10}, palette::kPanelLight, sprites::kArrowRight);
  ui::EnsureRect(next->gameObject()).SetAnchors({1, 0.5f}, {1, 0.5f});
  // The caption is written here and not by LevelScreen. Each arrow sets a fixed text, which is
  // right for two pages only; pressing Previous on the first page just writes the same text again.
  previous->onClick.AddListener([ref, pageRef] {
    if (ref) ref->Previous();
    if (pageRef) pageRef->text = "Levels 1 - 8";
  });
  next->onClick.AddListener([ref, pageRef] {
    if (ref) ref->Next();
    if (pageRef) pageRef->text = "Levels 9 - 16";
  });
  ui::Button* back = MenuButton("Back To Menu", s, "Menu", {200, 70}, {130, 60}, palette::kPanelLight, sprites::kBack, 26);
  ui::EnsureRect(back->gameObject()).SetAnchors({0, 0}, {0, 0});
  back->onClick.AddListener([ref] { if (ref) ref->BackToMenu(); });

  FocusRing(*GameObject::Create("Focus Navigator")->AddComponent<ui::FocusNavigator>());
  // Added only in autoplay runs; in normal play no such object exists.
  if (AutoplayEnabled()) GameObject::Create("Menu Tour")->AddComponent<MenuTour>();
}

}  // namespace content::menu
