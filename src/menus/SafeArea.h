#pragma once
// Keeping panels inside the screen's safe area (notches, rounded corners). The detector
// watches the platform's safe area and raises OnSafeAreaChanged when it moves; every
// enabled SafeAreaPanel fits its anchors to it. On a desktop the safe area is the whole
// window unless --safe-area gives one.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"

class SafeAreaDetection : public cc::Component {
 public:
  cc::Screen::Rect _safeArea{0, 0, 0, 0};

  using Listener = std::function<void(const cc::Screen::Rect&)>;
  /// Subscribers of OnSafeAreaChanged; the id removes one again.
  static int Subscribe(Listener listener);
  static void Unsubscribe(int id);
  static void OnSafeAreaChanged(const cc::Screen::Rect& area);

  void Awake() override;
  void Update() override;

 private:
  struct Entry {
    int id;
    Listener call;
  };
  static inline std::vector<Entry> listeners;
  static inline int nextId = 1;
};

class SafeAreaPanel : public cc::Component {
 public:
  cc::Ref<cc::ui::RectTransform> _rectTransform;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Anchors the panel to `area` (screen pixels) of the current screen.
  void RefreshPanel(const cc::Screen::Rect& area);

 private:
  int subscription = 0;
};
