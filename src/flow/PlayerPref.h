#pragma once
// Writes one saved-progress key set up on a scene object, when its button or event fires.
#include <string>

#include "platform/core/Component.h"

struct PlayerPrefSetting {
  std::string playerPref_Tag;    ///< the key
  std::string playerPref_Value;  ///< the value as text
  enum class DataType { None = 0, int_ = 1, float_ = 2, string_ = 3 };
  DataType dataType = DataType::None;
};

class PlayerPref : public cc::Component {
 public:
  using DataType = PlayerPrefSetting::DataType;
  PlayerPrefSetting playerPrefSetting;

  /// int_ and float_ parse the whole text as a decimal number; text that does not parse
  /// writes nothing and logs the parse error. string_ writes the text as it is.
  void SetPlayerPref();
};
