/*
 * Builds store links that carry a campaign and user parameters, and reports clicks and impressions
 * to Analytics. A click is reported first, then its link goes to the receiver within the same
 * call; an impression is only reported. No state is kept apart from the editable link prefix.
 */
#include "platform/ads/Attribution.h"

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"

namespace cc::ads {
namespace {
AnalyticsParams ToParams(const StringParams& params) {
  AnalyticsParams out;
  for (const auto& [k, v] : params) out.Set(k, v);
  return out;
}
}  // namespace

std::string& StoreDetailsPrefix() {
  static std::string prefix = "https://play.google.com/store/apps/details?id=";
  return prefix;
}

std::string PercentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Bytes are read as unsigned so that UTF-8 bytes above 127 still give table indexes from 0 to
  // 15; a space (0x20) becomes "%20".
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string AttributedStoreLink(const std::string& appId, const std::string& campaign, const StringParams& params) {
  if (appId.empty()) return "";
  // The prefix is joined unencoded and must end inside an open query, as "?id=" does, because the
  // campaign and parameters follow with "&".
  std::string link = StoreDetailsPrefix() + PercentEncode(appId);
  if (!campaign.empty()) link += "&c=" + PercentEncode(campaign);
  for (const auto& [k, v] : params) link += "&" + PercentEncode(k) + "=" + PercentEncode(v);
  return link;
}

void AttributeAndOpenStore(const std::string& appId, const std::string& campaign, const StringParams& params,
                           const std::function<void(const std::string&)>& receiver) {
  if (appId.empty()) {
    Log::Info("Attribution: no promoted game id, no store link");
    return;
  }
  Analytics::AttributionOpenStore(appId, campaign, ToParams(params));
  if (receiver) receiver(AttributedStoreLink(appId, campaign, params));
}

void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign, const StringParams& params) {
  Analytics::AttributionImpression(appId, campaign, ToParams(params));
}

}  // namespace cc::ads
