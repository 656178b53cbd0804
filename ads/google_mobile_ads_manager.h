// Holder of the process-wide flag `isBannerShown`, which the menus and the mission controller read (and, when
// it is set, ask for HideBanner). The second ad network it names is never driven: every operation and event
// handler has no effect, and the network's ad objects are never created.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

// The second network's types, as far as the game names them; nothing here creates one.
namespace mobileads {
enum class AdPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
}  // namespace mobileads

class GoogleMobileAdsManager : public engine::Component {
 public:
  // The first manager created; later ones destroy their own object.
  static engine::Handle<GoogleMobileAdsManager> Instance;

  // Identifiers in the network's format; not read.
  std::string appID = "ca-app-pub-0000000000000000~0000000000";
  std::string bannerID = "ca-app-pub-0000000000000000/0000000001";
  std::string interstitialID = "ca-app-pub-0000000000000000/0000000002";
  std::string rewardBasedVideoID = "ca-app-pub-0000000000000000/0000000003";
  mobileads::AdPosition bannerPosition = mobileads::AdPosition::Bottom;  // not read
  bool showBannerOnStart = false;                                        // not read
  bool isBannerShown = false;   // false unless the scene sets it; read by the menus and the mission
  bool isVideoReady = false;    // not read
  bool isVideoWatched = false;  // not read
  std::shared_ptr<mobileads::BannerView> bannerView;                // never created
  std::shared_ptr<mobileads::InterstitialAd> interstitial;          // never created
  std::shared_ptr<mobileads::RewardBasedVideoAd> rewardBasedVideo;  // never created

  // Ad operations, all without effect.
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void RequestInterstitial();
  void ShowInterstitial();
  void RequestRewardBasedVideo();
  void ShowRewardBasedVideo();

  // Registration and removal of the event handlers per ad kind, without effect.
  void AddBannerHandlers();
  void RemoveBannerHandlers();
  void AddInterstitialHandlers();
  void RemoveInterstitialHandlers();
  void AddRewardBasedVideoHandlers();
  void RemoveRewardBasedVideoHandlers();

  // The event handlers, without effect.
  void OnBannerLoaded();
  void OnBannerFailedToLoad(const std::string& message);
  void OnBannerOpened();
  void OnBannerClosed();
  void OnBannerLeftApplication();
  void OnInterstitialLoaded();
  void OnInterstitialFailedToLoad(const std::string& message);
  void OnInterstitialOpened();
  void OnInterstitialClosed();
  void OnInterstitialLeftApplication();
  void OnRewardBasedVideoLoaded();
  void OnRewardBasedVideoFailedToLoad(const std::string& message);
  void OnRewardBasedVideoOpened();
  void OnRewardBasedVideoStarted();
  void OnRewardBasedVideoClosed();
  void OnRewardBasedVideoRewarded(const std::string& reward);
  void OnRewardBasedVideoLeftApplication();

  void Awake() override;
  void Start() override;  // no effect
};
