/*
 * Builds HUD controls and popups from platform UI objects and refits them when the screen changes
 * shape. The button builders make an image first, put the pointer or click component on that same
 * object, and wrap the caller's callbacks with a press effect or click sound. LabelButton and
 * Popup both get their text from Label, which lets presses through. Popup hands back an inactive
 * tree for its caller to fill and activate. The two Fit methods run from Awake and every Update,
 * so a rotated screen needs no event.
 */
#include "content/hud/HudWidgets.h"

#include "flow/UiSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

namespace content::hud {

using namespace cc;
using ui::RectTransform;

namespace {
// Both anchor corners go to one point, so the rect keeps its fixed size when the parent is resized
// and `at` is an offset from that point. Anchor {1, 0} with `at` {-100, 90} means 100 left of and
// 90 above the parent's bottom right corner.
RectTransform& Place(GameObject& go, Vec2 anchor, Vec2 at) {
  RectTransform& rect = ui::EnsureRect(go);
  rect.SetAnchors(anchor, anchor);
  rect.anchoredPosition = at;
  return rect;
}
}  // namespace

GameObject* HoldButton(const std::string& name, Transform* parent, Icon icon, Color color, float size, Vec2 anchor,
                       Vec2 at, std::function<void()> down, std::function<void()> up) {
  ui::Image* image = ui::CreateImage(name, parent, {size, size}, at, RoundButton(icon, color));
  Place(image->gameObject(), anchor, at);
  auto* trigger = image->gameObject().AddComponent<ui::EventTrigger>();
  Ref<Transform> self(&image->transform());
  // The Ref lets the listener outlive the transform: if it is gone, only the shrink is skipped,
  // while the sound and `down` still run.
  trigger->onPointerDown.AddListener([down, self](ui::PointerEventData&) {
    if (Transform* t = self.Get()) t->SetLocalScale({0.9f, 0.9f, 1});
    PlayClick();
    if (down) down();
  });
  trigger->onPointerUp.AddListener([up, self](ui::PointerEventData&) {
    if (Transform* t = self.Get()) t->SetLocalScale({1, 1, 1});
    if (up) up();
  });
  return &image->gameObject();
}

namespace {
std::function<void()> WithSound(std::function<void()> click, Click sound) {
  if (sound == Click::ByHandler) return click;
  // An empty `click` still gives the sound.
  return [click = std::move(click)] {
    PlayClick();
    if (click) click();
  };
}
}  // namespace

ui::Button* IconButton(const std::string& name, Transform* parent, Icon icon, Color color, float size, Vec2 anchor,
                       Vec2 at, std::function<void()> click, Click sound) {
  ui::Image* image = ui::CreateImage(name, parent, {size, size}, at, RoundButton(icon, color));
  Place(image->gameObject(), anchor, at);
  auto* button = image->gameObject().AddComponent<ui::Button>();
  button->onClick.AddListener(WithSound(std::move(click), sound));
  return button;
}

ui::Button* LabelButton(const std::string& name, Transform* parent, const std::string& label, Color color, Vec2 size,
                        Vec2 at, std::function<void()> click, Icon icon, Click sound) {
  ui::Image* image = ui::CreateImage(name, parent, size, at, Pill(color));
  auto* button = image->gameObject().AddComponent<ui::Button>();
  button->onClick.AddListener(WithSound(std::move(click), sound));
  // All proportions follow the height. For a 300 by 80 button with an icon, iconSize is 40 and
  // iconRoom 68, so the text is 208 wide, shifted right by 34, at font size 28 (28.8 cut down).
  // The icon's centre lands at x = -104.4.
  const float iconSize = size.y * 0.5f;
  // With an icon the label is centred in the room right of it.
  const float iconRoom = icon == Icon::None ? 0.0f : iconSize + size.y * 0.35f;
  ui::Text* text = Label("Text", &image->transform(), label, {size.x - 24 - iconRoom, size.y}, {iconRoom * 0.5f, 0},
                         static_cast<int>(size.y * 0.36f));
  text->fontStyle = ui::FontStyle::Bold;
  text->color = Color::White();
  if (icon != Icon::None) {
    ui::Image* glyph = ui::CreateImage("Icon", &image->transform(), {iconSize, iconSize},
                                       {-size.x * 0.5f + iconSize * 0.5f + size.y * 0.32f, 0}, Glyph(icon, Color::White()));
    glyph->raycastTarget = false;
  }
  return button;
}

ui::Text* Label(const std::string& name, Transform* parent, const std::string& text, Vec2 size, Vec2 at, int fontSize,
                ui::TextAnchor align) {
  ui::Text* label = ui::CreateText(name, parent, text, size, at, fontSize);
  label->alignment = align;
  label->raycastTarget = false;
  return label;
}

GameObject* Popup(const std::string& name, Transform* parent, const std::string& title, Vec2 size, Transform** panel,
                  Color titleColor) {
  RectTransform* root = ui::CreateUiObject(name, parent, {1280, 720});
  root->Stretch();
  ui::Image* shade = ui::CreateImage(name + "Shade", &root->transform(), {1280, 720}, {0, 0}, {}, Color(0, 0, 0, 0.55f));
  shade->rectTransform().Stretch();  // takes the presses meant for the HUD below
  ui::Image* back = ui::CreateImage(name + "Panel", &root->transform(), size, {0, 0}, Panel(kPanelTop, kPanelBottom, kPanelBorder));
  ui::Text* caption = Label(name + "Title", &back->transform(), title, {size.x - 40, 80}, {0, size.y * 0.5f - 62}, 52);
  caption->fontStyle = ui::FontStyle::Bold;
  caption->color = titleColor;
  // The scaling sits on the panel, not the root, so the shade stays at screen size while
  // everything parented to the panel grows with it.
  back->gameObject().AddComponent<PortraitScale>();
  if (panel) *panel = &back->transform();
  root->gameObject().SetActive(false);
  return &root->gameObject();
}

void PortraitScale::Fit() {
  const bool portrait = Screen::height() > Screen::width();
  const float s = portrait ? scale : 1.0f;
  // Writes only on a change, as this runs every frame. Turning back to landscape, or to a square
  // screen, restores 1.
  if (transform().localScale().x != s) transform().SetLocalScale({s, s, 1});
}

void CanvasFit::Fit() {
  auto* canvas = gameObject().GetComponent<ui::Canvas>();
  // A zero height, which would break the division below, leaves the previous match value in place.
  if (!canvas || Screen::height() <= 0) return;
  const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  const float reference = canvas->referenceResolution.x / canvas->referenceResolution.y;
  // With a 1280 by 720 reference (1.78), a 2400 by 1080 screen (2.22) matches the height and a
  // 1080 by 2400 one (0.45) matches the width, so the spare room falls outside the reference area.
  canvas->matchWidthOrHeight = aspect >= reference ? 1.0f : 0.0f;
}

}  // namespace content::hud
