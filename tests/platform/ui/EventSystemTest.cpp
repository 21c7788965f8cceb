// Pointer routing: hit testing through nested rectangles, canvas order and canvas groups;
// clicks, press/release, drags, and what counts as "over the UI".
#include <functional>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"

namespace cc::ui::test {
namespace {

class EventSystemTest : public UiTest {};

TEST_F(EventSystemTest, ClickOnButtonFiresOnce) {
  int clicks = 0;
  MakeButton("Play", {0, 0}, &clicks);
  Click(At({90, 40}));  // near the corner, still inside
  EXPECT_EQ(clicks, 1);
  Click(At({110, 0}));  // just outside
  EXPECT_EQ(clicks, 1);

  // Press on it and release elsewhere, or press elsewhere and release on it: no click.
  events->PointerDown(kMousePointerId, At({0, 0}));
  events->PointerUp(kMousePointerId, At({300, 0}));
  events->PointerDown(kMousePointerId, At({300, 0}));
  events->PointerUp(kMousePointerId, At({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, BlockedButtonsDoNotClick) {
  struct Case {
    const char* what;
    std::function<void(Button&, GameObject& panel)> setUp;
    bool overUI;  // the press still lands on the UI
  };
  const Case cases[] = {
      {"not interactable", [](Button& b, GameObject&) { b.interactable = false; }, true},
      {"group not interactable",
       [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>()->interactable = false; }, true},
      {"group fully transparent", [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>()->alpha = 0; }, false},
      {"group lets rays through",
       [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
      {"object inactive", [](Button& b, GameObject&) { b.gameObject().SetActive(false); }, false},
      {"panel inactive", [](Button&, GameObject& p) { p.SetActive(false); }, false},
      {"canvas disabled", [this](Button&, GameObject&) { canvas->SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    canvas->SetEnabled(true);
    RectTransform* panel = CreateUiObject("Panel", &canvas->transform(), {400, 400});
    int clicks = 0;
    Button* b = MakeButton("Button", {0, 0}, &clicks, &panel->transform());
    c.setUp(*b, panel->gameObject());
    EXPECT_EQ(events->PointerDown(kMousePointerId, At({0, 0})), c.overUI);
    events->PointerUp(kMousePointerId, At({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->CurrentState() == SelectionState::Disabled,
              !b->interactable || !CanvasGroup::Combined(b->gameObject()).interactable || !b->IsActiveAndEnabled());
    DestroyImmediate(&panel->gameObject());
  }
}

TEST_F(EventSystemTest, GroupThatIgnoresParentsStaysInteractable) {
  RectTransform* panel = CreateUiObject("Panel", &canvas->transform(), {400, 400});
  panel->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  int clicks = 0;
  Button* b = MakeButton("Button", {0, 0}, &clicks, &panel->transform());
  b->gameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
  Click(At({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TopmostWidgetTakesThePress) {
  int under = 0, over = 0;
  MakeButton("Under", {0, 0}, &under);
  // A later sibling draws on top of the first button and takes its presses.
  Image* popup = CreateImage("Popup", &canvas->transform(), {300, 300});
  Click(At({0, 0}));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(events->RaycastTop(At({0, 0})), &popup->gameObject());

  // A decoration that is no raycast target lets presses through.
  popup->raycastTarget = false;
  Click(At({0, 0}));
  EXPECT_EQ(under, 1);

  // A canvas with a higher sorting order is on top even when created later or earlier.
  Canvas* front = CreateCanvas("Front", 5);
  MakeButton("Over", {0, 0}, &over, &front->transform());
  Canvas* back = CreateCanvas("Back", -5);
  int behind = 0;
  MakeButton("Behind", {0, 0}, &behind, &back->transform());
  Click(At({0, 0}));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(behind, 0);
}

TEST_F(EventSystemTest, LabelOnButtonPassesTheClickUp) {
  int clicks = 0;
  Button* b = CreateButton("Shop", &canvas->transform(), "Buy", {200, 100}, {0, 0});
  b->onClick.AddListener([&] { ++clicks; });
  GameObject* label = b->transform().Find("Text") ? &b->transform().Find("Text")->gameObject() : nullptr;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(events->RaycastTop(At({0, 0})), label);
  Click(At({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TapByNameAsAPlayerWould) {
  int clicks = 0;
  MakeButton("PlayButton", {300, -200}, &clicks);
  Log::Capture log;
  EXPECT_TRUE(events->TapObject("PlayButton"));
  EXPECT_EQ(clicks, 1);

  Image* cover = CreateImage("Overlay", &canvas->transform(), {2000, 2000});
  EXPECT_FALSE(events->TapObject("PlayButton"));
  EXPECT_TRUE(log.Contains("covered by 'Overlay'"));
  cover->gameObject().SetActive(false);
  EXPECT_FALSE(events->TapObject("NoSuchButton"));
  EXPECT_EQ(clicks, 1);
}

// Records the pointer events it receives.
struct DragArea : Component, IPointerDownHandler, IBeginDragHandler, IDragHandler, IEndDragHandler {
  std::vector<std::string> seen;
  Vec2 dragged{0, 0};
  void OnPointerDown(PointerEventData&) override { seen.push_back("down"); }
  void OnBeginDrag(PointerEventData&) override { seen.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    seen.push_back("drag");
    dragged += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { seen.push_back("end"); }
};

TEST_F(EventSystemTest, DragStartsAfterThresholdAndCancelsAClick) {
  Image* area = CreateImage("DragArea", &canvas->transform(), {800, 600});
  area->color = Color::Clear();  // invisible touch areas still catch presses
  auto* drag = area->gameObject().AddComponent<DragArea>();
  int clicks = 0;
  MakeButton("Button", {0, 0}, &clicks, &area->transform());

  events->PointerDown(3, At({0, 0}));
  events->PointerMove(3, At({5, 0}));  // below the threshold
  EXPECT_TRUE(drag->seen.empty());
  events->PointerMove(3, At({40, 0}));
  events->PointerMove(3, At({60, 10}));
  events->PointerUp(3, At({60, 10}));
  EXPECT_EQ(clicks, 0);  // the drag took the press away from the button
  EXPECT_EQ(drag->seen, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_FLOAT_EQ(drag->dragged.x, 55);
  EXPECT_FLOAT_EQ(drag->dragged.y, 10);

  // A short wobble on the button stays a click.
  events->PointerDown(3, At({0, 0}));
  events->PointerMove(3, At({4, 4}));
  events->PointerUp(3, At({4, 4}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventTriggerHoldButtonsAndMultiTouch) {
  // Accelerator and brake held by two fingers at once.
  float accel = 0, brake = 0;
  Image* gas = CreateImage("Gas", &canvas->transform(), {100, 100}, {400, -200});
  auto* gasTrigger = gas->gameObject().AddComponent<EventTrigger>();
  gasTrigger->onPointerDown.AddListener([&](PointerEventData&) { accel = 1; });
  gasTrigger->onPointerUp.AddListener([&](PointerEventData&) { accel = 0; });
  Image* pedal = CreateImage("Brake", &canvas->transform(), {100, 100}, {-400, -200});
  auto* brakeTrigger = pedal->gameObject().AddComponent<EventTrigger>();
  brakeTrigger->onPointerDown.AddListener([&](PointerEventData&) { brake = 1; });
  brakeTrigger->onPointerUp.AddListener([&](PointerEventData&) { brake = 0; });

  EXPECT_TRUE(events->PointerDown(0, At({400, -200})));
  EXPECT_TRUE(events->PointerDown(1, At({-400, -200})));
  EXPECT_EQ(accel, 1);
  EXPECT_EQ(brake, 1);
  EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
  // Sliding off the pedal keeps the press until the finger lifts (the pedal stays held).
  events->PointerMove(1, At({0, 0}));
  EXPECT_EQ(brake, 1);
  events->PointerUp(1, At({0, 0}));
  EXPECT_EQ(brake, 0);
  EXPECT_EQ(accel, 1);
  events->PointerUp(0, At({400, -200}));
  EXPECT_EQ(accel, 0);

  // Without drag listeners the trigger does not claim drags from the area beneath.
  Image* area = CreateImage("Area", &canvas->transform(), {1280, 720});
  area->transform().SetAsFirstSibling();
  auto* drag = area->gameObject().AddComponent<DragArea>();
  events->PointerDown(0, At({400, -200}));
  events->PointerMove(0, At({450, -200}));
  events->PointerUp(0, At({450, -200}));
  EXPECT_TRUE(drag->seen.empty());
}

TEST_F(EventSystemTest, PointerOverUiQuery) {
  MakeButton("Button", {0, 0}, nullptr);
  events->PointerMove(kMousePointerId, At({0, 0}));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(kMousePointerId));
  events->PointerMove(kMousePointerId, At({500, 300}));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(kMousePointerId));
  EXPECT_FALSE(events->PointerDown(7, At({500, 300})));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(7));
  // A press that began on the UI owns the pointer while it moves off.
  EXPECT_TRUE(events->PointerDown(8, At({0, 0})));
  events->PointerMove(8, At({500, 300}));
  EXPECT_TRUE(EventSystem::IsPointerOverUI(8));
  EXPECT_TRUE(events->PointerUp(8, At({500, 300})));
  EXPECT_FALSE(EventSystem::IsPointerOverUI(8));
}

TEST_F(EventSystemTest, HandlerThatDestroysItsButton) {
  int clicks = 0;
  Button* b = MakeButton("Close", {0, 0}, &clicks);
  b->onClick.AddListener([b] { DestroyImmediate(&b->gameObject()); });
  Click(At({0, 0}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(GameObject::Find("Close"), nullptr);
  Click(At({0, 0}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace cc::ui::test
