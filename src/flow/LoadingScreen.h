#pragma once
// The loading screen: sent "LoadLevel" with a scene index, it loads that scene in the
// background and shows the progress on its fill bar until the new scene replaces it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

class LoadingScreen : public cc::Component {
 public:
  std::string sceneindex;            ///< not used by the loading logic
  cc::Ref<cc::ui::Image> slider;     ///< fill bar, 0..1
  cc::Ref<cc::GameObject> loading;   ///< not used by the loading logic

  void Awake() override;
  /// Handler of the "LoadLevel" message.
  void LoadLevel(int sceneindex);
  /// Loads `index` in the background; once per frame the bar shows progress / 0.9.
  cc::Sequence LoadAsyncrounus(int index);
};
