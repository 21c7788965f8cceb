#include "promo/GameId.h"

#include "platform/ads/Attribution.h"
#include "platform/core/Log.h"

std::string GameId::Template() { return cc::ads::StoreDetailsPrefix() + "&hl=en"; }

std::string GameId::AndroidID(const std::string& link) {
  const std::string pattern = Template();
  cc::Log::Info("{} - {}", pattern.size(), link.size());
  // A greedy walk: a character equal to the next template character is dropped wherever
  // it stands. A package id holds no "&", so it passes whole; characters after a complete
  // match of the template are kept.
  size_t p = 0;
  std::string result;
  for (char c : link) {
    if (p < pattern.size() && c == pattern[p])
      ++p;
    else
      result += c;
  }
  return result;
}
