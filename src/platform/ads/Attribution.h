#pragma once
// The attribution service of cross-promotion clicks and impressions. Opening a promoted
// game's store page goes through it: it records the click, builds the final store link with
// the campaign and the user parameters (each percent-encoded) and hands the link back to the
// receiver, which opens it through Application::OpenURL (http and https only).
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cc::ads {

using StringParams = std::vector<std::pair<std::string, std::string>>;

/// The store's app-details address the links are built on (a setting).
std::string& StoreDetailsPrefix();  // default "https://play.google.com/store/apps/details?id="

/// Percent-encodes everything but unreserved characters (RFC 3986).
std::string PercentEncode(const std::string& text);

/// The attributed store link for `appId`: the store prefix, the encoded id, then "&c=" the
/// campaign and each parameter as "&name=value". Empty for an empty id.
std::string AttributedStoreLink(const std::string& appId, const std::string& campaign, const StringParams& params);

/// Records the click and delivers the attributed link to `receiver` (at once, on the main
/// thread). An empty id records nothing, delivers nothing and logs why.
void AttributeAndOpenStore(const std::string& appId, const std::string& campaign, const StringParams& params,
                           const std::function<void(const std::string&)>& receiver);
/// Records a cross-promotion impression.
void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign, const StringParams& params);

}  // namespace cc::ads
