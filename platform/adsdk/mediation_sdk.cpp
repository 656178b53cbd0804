/*
 * Maps ad types to string literals, so the returned views stay valid for the whole run; a value
 * outside the enum reads as "video".
 */
#include "platform/adsdk/mediation_sdk.h"

namespace adsdk {

std::string_view AdTypeName(AdType type) {
  switch (type) {
    case AdType::Banner:
      return "banner";
    case AdType::Interstitial:
      return "interstitial";
    case AdType::Incentivized:
      return "incentivized";
    case AdType::Video:
      break;
  }
  return "video";
}

}  // namespace adsdk
