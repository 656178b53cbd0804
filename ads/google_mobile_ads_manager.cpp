// Banner flag holder: registration; the network's operations and handlers do nothing.
#include "ads/google_mobile_ads_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/persistent_instance.h"

// Awake is the one method here with an effect: it offers this object to the shared Instance
// handle. The ad operations and event handlers have empty bodies, so they can be called in any
// order and any number of times without changing state. None of them writes isBannerShown, which
// therefore keeps the value it was given.
engine::Handle<GoogleMobileAdsManager> GoogleMobileAdsManager::Instance;

// Nothing is tested here first: keeping the first manager and removing a later one is left to the
// registration helper, which gets both the handle and this object.
void GoogleMobileAdsManager::Awake() { engine::RegisterPersistentInstance(Instance, *this); }

void GoogleMobileAdsManager::Start() {}

void GoogleMobileAdsManager::RequestBanner() {}
void GoogleMobileAdsManager::ShowBanner() {}
// The flag stays set after this call, so a caller that tests isBannerShown before calling will
// pass the same test again next time.
void GoogleMobileAdsManager::HideBanner() {}
void GoogleMobileAdsManager::DestroyBanner() {}
void GoogleMobileAdsManager::RequestInterstitial() {}
void GoogleMobileAdsManager::ShowInterstitial() {}
void GoogleMobileAdsManager::RequestRewardBasedVideo() {}
void GoogleMobileAdsManager::ShowRewardBasedVideo() {}

void GoogleMobileAdsManager::AddBannerHandlers() {}
void GoogleMobileAdsManager::RemoveBannerHandlers() {}
void GoogleMobileAdsManager::AddInterstitialHandlers() {}
void GoogleMobileAdsManager::RemoveInterstitialHandlers() {}
void GoogleMobileAdsManager::AddRewardBasedVideoHandlers() {}
void GoogleMobileAdsManager::RemoveRewardBasedVideoHandlers() {}

void GoogleMobileAdsManager::OnBannerLoaded() {}
// The message is left unnamed because nothing reads it; the same goes for the other handlers that
// take a string.
void GoogleMobileAdsManager::OnBannerFailedToLoad(const std::string&) {}
void GoogleMobileAdsManager::OnBannerOpened() {}
void GoogleMobileAdsManager::OnBannerClosed() {}
void GoogleMobileAdsManager::OnBannerLeftApplication() {}
void GoogleMobileAdsManager::OnInterstitialLoaded() {}
void GoogleMobileAdsManager::OnInterstitialFailedToLoad(const std::string&) {}
void GoogleMobileAdsManager::OnInterstitialOpened() {}
void GoogleMobileAdsManager::OnInterstitialClosed() {}
void GoogleMobileAdsManager::OnInterstitialLeftApplication() {}
void GoogleMobileAdsManager::OnRewardBasedVideoLoaded() {}
void GoogleMobileAdsManager::OnRewardBasedVideoFailedToLoad(const std::string&) {}
void GoogleMobileAdsManager::OnRewardBasedVideoOpened() {}
void GoogleMobileAdsManager::OnRewardBasedVideoStarted() {}
void GoogleMobileAdsManager::OnRewardBasedVideoClosed() {}
void GoogleMobileAdsManager::OnRewardBasedVideoRewarded(const std::string&) {}
void GoogleMobileAdsManager::OnRewardBasedVideoLeftApplication() {}
