// The ad-mediation SDK as the game uses it: start with a publisher id; fetch, ask for and show interstitial,
// incentivized and video ads; show, hide and destroy a banner; one display listener per ad type. The SDK
// reports each ad event to its type's listener as two texts, the ad state and the ad tag, always on the main
// thread, from DeliverEvents, which the game calls once per frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace adsdk {

enum class AdType { Banner, Interstitial, Incentivized, Video };
std::string_view AdTypeName(AdType type);  // "banner", "interstitial", "incentivized", "video"

using DisplayListener = std::function<void(const std::string& adState, const std::string& adTag)>;

struct BannerOptions {
  std::string position = "bottom";  // "top" or "bottom"
};

class MediationSdk {
 public:
  virtual ~MediationSdk() = default;

  virtual void Start(const std::string& publisherId, int options) = 0;
  // Interstitial, incentivized and video ads; a banner is shown, not fetched.
  virtual void Fetch(AdType type) = 0;
  virtual bool IsAvailable(AdType type) const = 0;
  virtual void Show(AdType type) = 0;
  // Replaces the type's listener; an empty one stops its reports.
  virtual void SetDisplayListener(AdType type, DisplayListener listener) = 0;

  virtual void ShowBanner(const BannerOptions& options) = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  // Runs the listeners for what happened since the last call. Main thread only.
  virtual void DeliverEvents() = 0;
};

}  // namespace adsdk
