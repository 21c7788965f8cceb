// Sliders, toggles, images, texts with markup, tints and the drawing order.
#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiDrawList.h"

namespace cc::ui::test {
namespace {

// Builds widgets on the fixture's canvas, drives them by pointer events in screen pixels or by
// direct setter calls, and compares the resulting state, notifications and draw list with fixed
// numbers. The slider tests share MakeSlider, whose listener appends each reported value to
// changes; a test interested in later reports clears that list first. Toggle reports go to a local
// list instead. Screen positions can be worked out by hand because the canvas scale is 1 at
// 1280×720, so one canvas unit is one pixel.
class WidgetTest : public UiTest {
 protected:
  // A 400×40 slider centred on the screen: track from x = 440 to 840.
  Slider* MakeSlider() {
    Image* background = CreateImage("Slider", &canvas->transform(), {400, 40});
    // The fill starts with zero size because the slider sizes it through its anchors: at value 1
    // its anchorMax.x is 1, and at 0.5 it covers 200 of the 400 pixels. Stretching the area over
    // the background makes those fractions count along the full track.
    RectTransform* area = CreateUiObject("Fill Area", &background->transform());
    area->Stretch();
    Image* fill = CreateImage("Fill", &area->transform(), {0, 0});
    Slider* s = background->gameObject().AddComponent<Slider>();
    s->fillRect = &fill->rectTransform();
    s->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    return s;
  }
  std::vector<float> changes;
};

TEST_F(WidgetTest, SliderFollowsPressAndDrag) {
  Slider* s = MakeSlider();
  // The press alone sets the value, before any movement: (540 - 440) / 400 = 0.25. The move to 740
  // gives 300 / 400 = 0.75.
  events->PointerDown(kMousePointerId, {540, 360});
  EXPECT_FLOAT_EQ(s->value(), 0.25f);
  events->PointerMove(kMousePointerId, {740, 360});
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
  events->PointerMove(kMousePointerId, {2000, 360});  // past the end: clamped
  events->PointerUp(kMousePointerId, {2000, 360});
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
  // One report each for the press and the two moves; the release at the same spot adds none.
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  // The fill covers the track up to the value.
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 1.0f);
  s->SetValue(0.5f);
  EXPECT_FLOAT_EQ(s->fillRect->ScreenRect().width, 200.0f);

  // On an interactable slider a press at the left end would give 0, so a value still at 0.5 shows
  // the press was ignored.
  s->interactable = false;
  events->PointerDown(kMousePointerId, {440, 360});
  events->PointerUp(kMousePointerId, {440, 360});
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
}

TEST_F(WidgetTest, SliderValueRules) {
  Slider* s = MakeSlider();
  s->minValue = -1;
  s->maxValue = 1;
  struct Case {
    float set;
    bool whole;
    float expect;
  };
  // With the range -1 to 1, 5 and -7 stop at the ends; with whole numbers 0.6 rounds to 1 and -0.4
  // to 0. The last row has to end at 0, because the unchanged check after the loop sets 0 again.
  const Case cases[] = {{0.3f, false, 0.3f}, {5, false, 1}, {-7, false, -1}, {0.6f, true, 1}, {-0.4f, true, 0}};
  for (const Case& c : cases) {
    s->wholeNumbers = c.whole;
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.expect) << c.set;
  }
  // The rows above were reported too, so the list is emptied to isolate the next two calls.
  changes.clear();
  s->SetValue(0);  // unchanged: no notification
  s->SetValueWithoutNotify(1);
  EXPECT_TRUE(changes.empty());
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
}

TEST_F(WidgetTest, ToggleClicksAndGroups) {
  ToggleGroup* group = canvas->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    // The boxes are 100 wide with centres 200 apart, spanning -50 to 50 and 150 to 250, so a click
    // hits one toggle at most.
    Image* box = CreateImage("Toggle" + std::to_string(i), &canvas->transform(), {100, 100}, {i * 200.0f, 0});
    Image* check = CreateImage("Checkmark", &box->transform(), {60, 60});
    Toggle* t = box->gameObject().AddComponent<Toggle>();
    t->graphic = check;
    // The index is copied because the listener runs after the loop has ended; seen is shared, so
    // the order of reports across both toggles is kept.
    t->onValueChanged.AddListener([&seen, i](bool on) { seen.push_back(std::to_string(i) + (on ? "on" : "off")); });
    toggles.push_back(t);
  }
  engine.Frame(1 / 60.f);  // Start puts the check marks in place
  // Switching off silently keeps this toggle out of seen, and leaves the first as the one that is
  // on when the group is assigned.
  toggles[1]->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggles[1]->graphic->Enabled());

  Click(At({0, 0}));  // a lone toggle flips off
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[0]->graphic->Enabled());
  Click(At({0, 0}));
  EXPECT_TRUE(toggles[0]->isOn());

  for (Toggle* t : toggles) t->group = group;
  Click(At({200, 0}));  // switching one on in a group switches the other off
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[0]->isOn());
  Click(At({200, 0}));  // the chosen one stays on without allowSwitchOff
  EXPECT_TRUE(toggles[1]->isOn());
  // The others switch off before the new one reports.
  EXPECT_EQ(seen, (std::vector<std::string>{"0off", "0on", "0off", "1on"}));
}

TEST_F(WidgetTest, ImageFillIsClamped) {
  Image* bar = CreateImage("Bar", &canvas->transform(), {100, 10});
  bar->type = Image::Type::Filled;
  // NaN needs its own row: it compares false with both limits, so a plain min/max clamp could let
  // it through.
  const float cases[][2] = {{0.4f, 0.4f}, {1.7f, 1}, {-2, 0}, {std::nanf(""), 0}};
  for (auto& c : cases) {
    bar->SetFillAmount(c[0]);
    EXPECT_FLOAT_EQ(bar->fillAmount(), c[1]);
  }
}

TEST_F(WidgetTest, RichTextRuns) {
  Color base{1, 1, 1, 0.5f};
  // The tag replaces red, green and blue but keeps the base alpha of 0.5; the closing tag returns
  // to the base colour, which starts a second run.
  auto runs = ParseRichText("<color=red>Total Destroyed Cars : </color>12", base, 20);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Total Destroyed Cars : ");
  EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(runs[1].text, "12");
  EXPECT_EQ(runs[1].color, base);

  struct Case {
    const char* markup;
    const char* plain;
  };
  const Case cases[] = {
      {"<color=yellow>Reward</color> : 2000", "Reward : 2000"},
      {"<b>Bold <i>both</i></b> <size=30>big</size>", "Bold both big"},
      {"<color=#ff8000>hex</color><color=#0f0a>short</color>", "hexshort"},
      {"<color=notacolour>x</color>", "<color=notacolour>x</color>"},
      {"a < b and </b> alone", "a < b and </b> alone"},
      {"<color=red>never closed", "never closed"},
      {"<unknown>tag", "<unknown>tag"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripRichText(c.markup), c.plain) << c.markup;

  // The runs are "Bold ", "both", the single space between the tags, and "big", so index 1 carries
  // both styles and index 3 the new size.
  auto styled = ParseRichText("<b>Bold <i>both</i></b> <size=30>big</size>", Color::White(), 14);
  ASSERT_EQ(styled.size(), 4u);
  EXPECT_TRUE(styled[1].bold && styled[1].italic);
  EXPECT_EQ(styled[3].size, 30);
  // Eight hex digits include alpha: 80 is 128, hence 128 / 255 for both green and alpha.
  EXPECT_EQ(ParseColorName("#ff800080").value(), (Color{1, 128 / 255.0f, 0, 128 / 255.0f}));

  Text* t = CreateText("Label", &canvas->transform(), "<color=red>Current Wave is </color>: 2", {300, 40});
  EXPECT_EQ(t->PlainText(), "Current Wave is : 2");
  t->supportRichText = false;
  EXPECT_EQ(t->PlainText(), t->text);
}

TEST_F(WidgetTest, DrawListOrderTintAndGroupAlpha) {
  Canvas* top = CreateCanvas("Top", 3);
  Image* onTop = CreateImage("OnTop", &top->transform(), {10, 10}, {500, 300});
  RectTransform* panel = CreateUiObject("Panel", &canvas->transform());
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  Button* b = CreateButton("Button", &panel->transform(), "Go", {100, 50});
  Image* after = CreateImage("After", &canvas->transform(), {10, 10}, {-500, 300});

  // Rebuilds the list on each call, so it reflects the hierarchy at that moment. The panel is
  // missing from it because it has no graphic.
  auto names = [] {
    std::vector<std::string> out;
    for (auto& item : BuildDrawList()) out.push_back(item.graphic->gameObject().name);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Button", "Text", "After", "OnTop"}));
  (void)onTop;
  (void)after;

  auto* image = b->gameObject().GetComponent<Image>();
  EXPECT_EQ(image->DrawColor(), (Color{1, 1, 1, 0.5f}));
  events->PointerDown(kMousePointerId, At({0, 0}));
  EXPECT_EQ(b->CurrentState(), SelectionState::Pressed);
  Color pressed = b->colors.pressedColor;
  // The state tint supplies the colour while the group's alpha of 0.5 still multiplies in; the
  // disabled check below combines the two alphas the same way.
  EXPECT_EQ(image->DrawColor(), (Color{pressed.r, pressed.g, pressed.b, 0.5f}));
  events->PointerUp(kMousePointerId, At({0, 0}));
  b->interactable = false;
  EXPECT_FLOAT_EQ(image->DrawColor().a, b->colors.disabledColor.a * 0.5f);

  // Children after their parent, siblings in order: moving a sibling moves it in the list.
  after->transform().SetAsFirstSibling();
  EXPECT_EQ(names(), (std::vector<std::string>{"After", "Button", "Text", "OnTop"}));
}

}  // namespace
}  // namespace cc::ui::test
