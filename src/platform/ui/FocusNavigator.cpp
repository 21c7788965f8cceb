/*
 * Moves a focus between the buttons a tap could reach and presses the focused one. Update reads
 * the keys, Move scores the buttons from Reachable by their screen centres, and PressFocused sends
 * a tap through the event system. PlaceRing then fits the ring to whatever `focused` holds, so a
 * change of focus has to be followed by a call to it.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFactory.h"

namespace cc::ui {

namespace {
// A tap at the button's centre would land on it (or on one of its children).
bool Reaches(const EventSystem& events, const Button& button) {
  if (!button.gameObject().activeInHierarchy()) return false;
  const UiRect r = EnsureRect(button.gameObject()).ScreenRect();
  if (r.width <= 0 || r.height <= 0) return false;
  // The hit may be a label or icon inside the button, so the search climbs from it until it meets
  // the button or runs out of parents.
  for (GameObject* hit = events.RaycastTop(r.center()); hit; hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
    if (hit == &button.gameObject()) return true;
  return false;
}
}  // namespace

std::vector<Button*> FocusNavigator::Reachable() {
  std::vector<Button*> out;
  EventSystem* events = EventSystem::Current();
  if (!events) return out;
  for (Button* button : FindObjectsOfType<Button>())
    if (button->IsInteractable() && Reaches(*events, *button)) out.push_back(button);
  return out;
}

bool FocusNavigator::Move(Vec2 direction) {
  std::vector<Button*> buttons = Reachable();
  if (buttons.empty()) return false;
  Button* current = focused.Get();
  // A focused button that is now covered or inactive no longer counts, so the search starts over
  // at the top left.
  if (current && std::find(buttons.begin(), buttons.end(), current) == buttons.end()) current = nullptr;
  if (!current) {
    // Start at the top-left button.
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
      const Vec2 c = b->gameObject().GetComponent<Image>() ? EnsureRect(b->gameObject()).ScreenRect().center() : Vec2(0);
      // The lowest score wins and height counts double: a button at (100, 500) scores -900 and
      // beats one at (50, 300) with -550.
      const float score = c.x - c.y * 2;
      if (score < bestScore) bestScore = score, best = b;
    }
    focused = best;
    PlaceRing();
    return best != nullptr;
  }
  const Vec2 from = EnsureRect(current->gameObject()).ScreenRect().center();
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : buttons) {
    if (b == current) continue;
    const Vec2 d = EnsureRect(b->gameObject()).ScreenRect().center() - from;
    const float along = d.x * direction.x + d.y * direction.y;
    // Drops buttons that lie behind or level with the current one in this direction.
    if (along <= 1) continue;
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Prefer what lies straight ahead: sideways distance counts double.
    const float score = along + across * 2;
    if (score < bestScore) bestScore = score, best = b;
  }
  if (!best) return false;
  focused = best;
  PlaceRing();
  return true;
}

bool FocusNavigator::PressFocused() {
  Button* button = focused.Get();
  if (!button || !button->IsInteractable()) return false;
  // A tap gives the button the same events as a real pointer. If it cannot land, or there is no
  // event system, the button is pressed directly.
  if (EventSystem* events = EventSystem::Current(); events && events->Tap(button->gameObject())) return true;
  return button->Press();
}

void FocusNavigator::PlaceRing() {
  Button* button = focused.Get();
  if (!ring) {
    Canvas* canvas = CreateCanvas("Focus Ring Canvas", 1000);
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    Image* image = CreateImage("Focus Ring", &canvas->transform(), {10, 10}, {0, 0}, ringSprite, ringColor);
    if (ringSprite.empty()) {
      image->color.a *= 0.3f;
    } else {
      image->type = Image::Type::Sliced;
      image->fillCenter = false;
    }
    // The ring lies over the button, so as a raycast target it would block the button from Reaches
    // and Tap.
    image->raycastTarget = false;
    // Anchored to the bottom-left corner of a constant pixel size canvas, the ring can take screen
    // pixels directly as its size and position.
    image->rectTransform().SetAnchors({0, 0}, {0, 0});
    ring = image;
  }
  Image* image = ring.Get();
  if (!image) return;
  image->gameObject().SetActive(button != nullptr);
  if (!button) return;
  const UiRect r = EnsureRect(button->gameObject()).ScreenRect();
  image->rectTransform().sizeDelta = {r.width + 18, r.height + 18};
  image->rectTransform().anchoredPosition = r.center();
}

void FocusNavigator::Update() {
  using Input::GetKeyDown;
  Vec2 step(0, 0);
  if (GetKeyDown(KeyCode::UpArrow) || GetKeyDown(KeyCode::JoystickButton11)) step = {0, 1};
  else if (GetKeyDown(KeyCode::DownArrow) || GetKeyDown(KeyCode::JoystickButton12)) step = {0, -1};
  else if (GetKeyDown(KeyCode::LeftArrow) || GetKeyDown(KeyCode::JoystickButton13)) step = {-1, 0};
  else if (GetKeyDown(KeyCode::RightArrow) || GetKeyDown(KeyCode::JoystickButton14)) step = {1, 0};
  if (step != Vec2(0, 0)) Move(step);
  if (GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::KeypadEnter) || GetKeyDown(KeyCode::JoystickButton0)) {
    // With nothing focused, the first Enter only sets the focus on the top-left button.
    if (!PressFocused()) Move({1, 0});
  }
  // Keep the ring on its button as panels move and vanish.
  if (Button* b = focused.Get(); b && !(b->IsInteractable() && b->gameObject().activeInHierarchy())) focused = nullptr;
  // With the focus cleared above, this hides the ring.
  if (ring) PlaceRing();
}

}  // namespace cc::ui
