/*
 * Serves seven link strings from a JSON settings file. Each accessor goes through Loaded(), which
 * calls LoadLinks while the one static Links in Storage() is not yet marked loaded. LoadLinks
 * fills a fresh Links and then moves it over the old one, so a reload replaces all the strings
 * together and a failed reload leaves them empty.
 */
#include "flow/Constant.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace {
struct Links {
  bool loaded = false;
  std::string moreGames, rateUs, privacyPolicy, facebookShare, facebookLike, storePage, packageId;
};

Links& Storage() {
  static Links links;
  return links;
}

const Links& Loaded() {
  if (!Storage().loaded) Constant::LoadLinks(cc::Application::assetsPath() + "/config/links.json");
  return Storage();
}
}  // namespace

void Constant::LoadLinks(const std::string& path) {
  Links links;
  // Set before the file is opened, so a missing or malformed file also counts as loaded and is not
  // tried and logged again at each access.
  links.loaded = true;
  std::ifstream in(path);
  if (!in) {
    cc::Log::Error("Link settings not found: {}", path);
  } else {
    // With exceptions off, a syntax error gives a discarded value; is_object() is false for it, so
    // it ends in the error branch below.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
      cc::Log::Error("Link settings are not a JSON object: {}", path);
    } else {
      auto text = [&](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
      };
      links.moreGames = text("m_MoreGames");
      links.rateUs = text("m_RateUS");
      links.privacyPolicy = text("m_PrivacyPolicy");
      links.facebookShare = text("m_FacebookShare");
      links.facebookLike = text("m_FacebookLike");
      links.storePage = text("m_StorePage");
      links.packageId = text("m_PackageId");
    }
  }
  Storage() = std::move(links);
}

const std::string& Constant::m_MoreGames() { return Loaded().moreGames; }
const std::string& Constant::m_RateUS() { return Loaded().rateUs; }
const std::string& Constant::m_PrivacyPolicy() { return Loaded().privacyPolicy; }
const std::string& Constant::m_FacebookShare() { return Loaded().facebookShare; }
const std::string& Constant::m_FacebookLike() { return Loaded().facebookLike; }
const std::string& Constant::m_StorePage() { return Loaded().storePage; }
const std::string& Constant::m_PackageId() { return Loaded().packageId; }
