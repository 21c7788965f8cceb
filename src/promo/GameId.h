#pragma once
// Turns a promoted game's store link into its package id: the characters of the link that
// are not part of the store-link template (the app-details prefix followed by "&hl=en").
#include <string>

class GameId {
 public:
  /// The template: the store's app-details prefix (a setting) followed by "&hl=en".
  static std::string Template();
  static std::string ID(const std::string& link) { return AndroidID(link); }
  static std::string AndroidID(const std::string& link);
};
