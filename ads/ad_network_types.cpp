// Type registrations of the ad-network flag holders.
#include "ads/ad_network_types.h"

#include "ads/google_mobile_ads_manager.h"
#include "ads/video_ads_manager.h"
#include "platform/engine/type_registry.h"

// Publishes the members of two ad-network classes by name, one chain of registrations per class.
// The entries are plain member pointers without reader lambdas, so the field names lead straight
// to the stored flags and identifiers. Both classes have isVideoReady and isVideoWatched; the
// chains bind them to separate members, so the type name is needed to tell them apart. No messages
// are bound here, which leaves these methods reachable as operations but not as host message
// targets.
void RegisterAdNetworkTypes(engine::TypeRegistry& registry) {
  // The two show methods are bound without a cast, which relies on neither being overloaded. A
  // second overload would make the member pointer ambiguous until a static_cast picks one, as is
  // done for ShowChestPanel.
  registry.Register<VideoAdsManager>("VideoAdsManager")
      .Field("enableTestMode", &VideoAdsManager::enableTestMode)
      .Field("androidGameID", &VideoAdsManager::androidGameID)
      .Field("iOSGameID", &VideoAdsManager::iOSGameID)
      .Field("isVideoWatched", &VideoAdsManager::isVideoWatched)
      .Field("isVideoReady", &VideoAdsManager::isVideoReady)
      .Operation("ShowVideoAd", &VideoAdsManager::ShowVideoAd)
      .Operation("ShowRewardedVideoAd", &VideoAdsManager::ShowRewardedVideoAd);

  using G = GoogleMobileAdsManager;
  // The On... handlers are published beside the request and show calls, so a handler can be run by
  // name without its ad event taking place. The add and remove operations for handlers come as
  // separate pairs for banner, interstitial and reward video; running one pair does not stand in
  // for another. A new handler needs its own line here before it can be reached by name.
  registry.Register<G>("GoogleMobileAdsManager")
      .Field("appID", &G::appID)
      .Field("bannerID", &G::bannerID)
      .Field("interstitialID", &G::interstitialID)
      .Field("rewardBasedVideoID", &G::rewardBasedVideoID)
      .Field("bannerPosition", &G::bannerPosition)
      .Field("showBannerOnStart", &G::showBannerOnStart)
      .Field("isBannerShown", &G::isBannerShown)
      .Field("isVideoReady", &G::isVideoReady)
      .Field("isVideoWatched", &G::isVideoWatched)
      .Operation("RequestBanner", &G::RequestBanner)
      .Operation("ShowBanner", &G::ShowBanner)
      .Operation("HideBanner", &G::HideBanner)
      .Operation("DestroyBanner", &G::DestroyBanner)
      .Operation("RequestInterstitial", &G::RequestInterstitial)
      .Operation("ShowInterstitial", &G::ShowInterstitial)
      .Operation("RequestRewardBasedVideo", &G::RequestRewardBasedVideo)
      .Operation("ShowRewardBasedVideo", &G::ShowRewardBasedVideo)
      .Operation("AddBannerHandlers", &G::AddBannerHandlers)
      .Operation("RemoveBannerHandlers", &G::RemoveBannerHandlers)
      .Operation("AddInterstitialHandlers", &G::AddInterstitialHandlers)
      .Operation("RemoveInterstitialHandlers", &G::RemoveInterstitialHandlers)
      .Operation("AddRewardBasedVideoHandlers", &G::AddRewardBasedVideoHandlers)
      .Operation("RemoveRewardBasedVideoHandlers", &G::RemoveRewardBasedVideoHandlers)
      .Operation("OnBannerLoaded", &G::OnBannerLoaded)
      .Operation("OnBannerFailedToLoad", &G::OnBannerFailedToLoad)
      .Operation("OnBannerOpened", &G::OnBannerOpened)
      .Operation("OnBannerClosed", &G::OnBannerClosed)
      .Operation("OnBannerLeftApplication", &G::OnBannerLeftApplication)
      .Operation("OnInterstitialLoaded", &G::OnInterstitialLoaded)
      .Operation("OnInterstitialFailedToLoad", &G::OnInterstitialFailedToLoad)
      .Operation("OnInterstitialOpened", &G::OnInterstitialOpened)
      .Operation("OnInterstitialClosed", &G::OnInterstitialClosed)
      .Operation("OnInterstitialLeftApplication", &G::OnInterstitialLeftApplication)
      .Operation("OnRewardBasedVideoLoaded", &G::OnRewardBasedVideoLoaded)
      .Operation("OnRewardBasedVideoFailedToLoad", &G::OnRewardBasedVideoFailedToLoad)
      .Operation("OnRewardBasedVideoOpened", &G::OnRewardBasedVideoOpened)
      .Operation("OnRewardBasedVideoStarted", &G::OnRewardBasedVideoStarted)
      .Operation("OnRewardBasedVideoClosed", &G::OnRewardBasedVideoClosed)
      .Operation("OnRewardBasedVideoRewarded", &G::OnRewardBasedVideoRewarded)
      .Operation("OnRewardBasedVideoLeftApplication", &G::OnRewardBasedVideoLeftApplication);
}
