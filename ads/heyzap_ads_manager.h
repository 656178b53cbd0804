// Drives the ad-mediation SDK: starts it with the publisher id and fetches an interstitial, and its display
// listeners fetch again whenever a fetch or a show fails (a banner error shows the banner again). Its ad
// operations are public for controls; no game code calls them. Lives for the whole run; later copies remove
// themselves. The SDK is the engine's adsdk::MediationSdk service.
#pragma once

#include <string>

#include "platform/adsdk/mediation_sdk.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class HeyzapAdsManager : public engine::Component {
 public:
  static constexpr char kDefaultPublisherId[] = "b7e1c05a2f6d8e49c3a0f71b5d2e6c08";

  static engine::Handle<HeyzapAdsManager> Instance;
  // One per ad type, made once and shared by every manager; each acts on the registered manager.
  static const adsdk::DisplayListener bannerListener;
  static const adsdk::DisplayListener interstitialListener;
  static const adsdk::DisplayListener incentivizedListener;
  static const adsdk::DisplayListener videoListener;

  // The publisher's id for this build: a setting of the scene object.
  std::string publisherId = kDefaultPublisherId;

  void RequestInterstitial();
  void RequestBanner();  // shows a banner at the top
  void ShowBanner();     // no effect
  void HideBanner();
  void DestroyBanner();
  void ShowInterstitial();  // each show: only when an ad is available
  void RequestIncentivizedVideo();
  void ShowRewardBasedVideo();
  void RequestVideo();
  void ShowVideo();

  void Awake() override;
  void Start() override;
  // Delivers the SDK's reports: the registered manager is the SDK's frame pump.
  void Update() override;

 private:
  adsdk::MediationSdk* Sdk() const;
  void Fetch(adsdk::AdType type, const adsdk::DisplayListener& listener);
  void ShowIfAvailable(adsdk::AdType type);
};
