#pragma once
// The level selection: 16 level buttons on two pages of eight, the page switch and the way
// back to the main menu. LevelSelection sits on each level button.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

class LevelScreen : public cc::Component {
 public:
  static constexpr int kLevelsPerPage = 8;
  /// Parent of the level buttons; carries the page animator.
  cc::Ref<cc::GameObject> levelButtons;
  std::vector<cc::Ref<cc::GameObject>> buttons;
  cc::Ref<cc::Animator> anim;
  cc::Ref<cc::AudioSource> _audio;

  void Awake() override;
  void Update() override;
  void BackToMenu();
  void Next();
  void Previous();
  void ShowInterstitial();

 private:
  void Click();
  void ShowPage(bool second);
};

class LevelSelection : public cc::Component {
 public:
  /// Always playable, whatever the progress.
  bool _Lock = false;
  /// Colour of the level number (RGB 91, 9, 9).
  static constexpr cc::Color kNumberColor{0.35686275f, 0.03529412f, 0.03529412f, 1};

  void Start() override;
  void LevelChange();
  /// The level number: the button's name parsed as an integer (0 when it is not one).
  int LevelNumber() const;
};
