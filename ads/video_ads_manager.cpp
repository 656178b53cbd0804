// Video-ad flag holder: registration and its two operations.
#include "ads/video_ads_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/persistent_instance.h"

engine::Handle<VideoAdsManager> VideoAdsManager::Instance;

void VideoAdsManager::Awake() { engine::RegisterPersistentInstance(Instance, *this); }

void VideoAdsManager::ShowVideoAd() {}

void VideoAdsManager::ShowRewardedVideoAd() { isVideoWatched = true; }
