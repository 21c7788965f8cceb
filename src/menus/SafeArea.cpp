/*
 * Polls the platform's safe area every frame and, when it changes, calls the listeners in a static
 * list shared by the detector and the panels. A panel fits itself once in Awake and stays
 * subscribed while it is enabled.
 */
#include "menus/SafeArea.h"

#include "platform/core/GameObject.h"

namespace {
bool Same(const cc::Screen::Rect& a, const cc::Screen::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

int SafeAreaDetection::Subscribe(Listener listener) {
  listeners.push_back({nextId, std::move(listener)});
  return nextId++;
}

void SafeAreaDetection::Unsubscribe(int id) {
  std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
}

void SafeAreaDetection::OnSafeAreaChanged(const cc::Screen::Rect& area) {
  std::vector<Entry> copy = listeners;  // a listener may unsubscribe while we call
  for (const Entry& e : copy) e.call(area);
}

void SafeAreaDetection::Awake() { _safeArea = cc::Screen::safeArea(); }

void SafeAreaDetection::Update() {
  const cc::Screen::Rect now = cc::Screen::safeArea();
  if (Same(now, _safeArea)) return;
  _safeArea = now;
  if (!listeners.empty()) OnSafeAreaChanged(now);
}

void SafeAreaPanel::Awake() {
  _rectTransform = &cc::ui::EnsureRect(gameObject());
  RefreshPanel(cc::Screen::safeArea());
}

void SafeAreaPanel::OnEnable() {
  // Captures a Ref and checks it instead of using a bare pointer: the detector calls a copy of the
  // list, so this can still run after the panel has unsubscribed.
  subscription = SafeAreaDetection::Subscribe([ref = cc::Ref<SafeAreaPanel>(this)](const cc::Screen::Rect& area) {
    if (SafeAreaPanel* panel = ref.Get()) panel->RefreshPanel(area);
  });
}

void SafeAreaPanel::OnDisable() {
  SafeAreaDetection::Unsubscribe(subscription);
  // Ids start at 1, so 0 stands for no subscription.
  subscription = 0;
}

void SafeAreaPanel::RefreshPanel(const cc::Screen::Rect& area) {
  cc::ui::RectTransform* rect = _rectTransform.Get();
  const float w = static_cast<float>(cc::Screen::width()), h = static_cast<float>(cc::Screen::height());
  if (!rect || w <= 0 || h <= 0) return;
  // Turns pixels into fractions of the screen: x 100 and width 1800 on a screen 2000 wide give
  // anchors 0.05 and 0.95.
  rect->anchorMin = {area.x / w, area.y / h};
  rect->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}
