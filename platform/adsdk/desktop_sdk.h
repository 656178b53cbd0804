// The desktop stand-in for the ad-mediation SDK: it has no network and no ads, but fetches fill or fail,
// shows succeed or fail and the banner loads or errs as configured, and every outcome reaches the display
// listeners the way a real SDK's would: later, on the main thread, from DeliverEvents. A failure is reported
// at most once per delivery and ad type (further ones wait for the next), so a listener that fetches again
// at every failure retries once a frame instead of spinning. It records the calls it received for tests.
#pragma once

#include <array>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/adsdk/mediation_sdk.h"

namespace adsdk {

struct DesktopAdConfig {
  bool fetchFills = true;  // false: every fetch reports "fetch_failed"
  bool showFails = false;  // true: a show of an available ad reports "failed"
};

struct DesktopSdkConfig {
  DesktopAdConfig interstitial;
  DesktopAdConfig incentivized;
  DesktopAdConfig video;
  bool bannerFails = false;  // true: showing the banner reports "error"
  std::string adTag = "default";
};

class DesktopSdk : public MediationSdk {
 public:
  explicit DesktopSdk(DesktopSdkConfig config = {});

  // Applies to what is asked from now on; what is already reported stays.
  void Configure(DesktopSdkConfig config);
  // "start ID OPTIONS", "fetch TYPE", "show TYPE", "banner show POSITION", "banner hide", "banner destroy",
  // oldest first, since the last take.
  std::vector<std::string> TakeCalls();
  bool bannerShown() const;

  void Start(const std::string& publisherId, int options) override;
  void Fetch(AdType type) override;
  bool IsAvailable(AdType type) const override;
  void Show(AdType type) override;
  void SetDisplayListener(AdType type, DisplayListener listener) override;
  void ShowBanner(const BannerOptions& options) override;
  void HideBanner() override;
  void DestroyBanner() override;
  void DeliverEvents() override;

 private:
  struct Event {
    AdType type;
    std::string state;
  };
  static bool IsFailure(const std::string& state);
  const DesktopAdConfig& ConfigOf(AdType type) const;
  void Report(AdType type, std::string state);
  void Record(std::string call);

  mutable std::mutex mutex_;
  DesktopSdkConfig config_;
  std::array<DisplayListener, 4> listeners_;
  std::array<bool, 4> available_{};
  bool bannerShown_ = false;
  std::deque<Event> events_;
  std::vector<std::string> calls_;
};

}  // namespace adsdk
