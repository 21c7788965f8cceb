#pragma once
// The main menu's new-game button: the store page of the first promoted game, through the
// attribution service.
#include <string>

#include "platform/core/Component.h"

class NewGame : public cc::Component {
 public:
  void NewGameButton();
  void onOpenStoreLinkGenerated(const std::string& link);
};
