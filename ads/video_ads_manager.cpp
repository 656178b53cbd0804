// Video-ad flag holder: registration and its two operations.
#include "ads/video_ads_manager.h"

#include "platform/engine/engine.h"

engine::Handle<VideoAdsManager> VideoAdsManager::Instance;

void VideoAdsManager::Awake() {
  if (Instance) {
    engine().Destroy(gameObject());
    return;
  }
  Instance = this;
  engine().DontDestroyOnLoad(gameObject());
}

void VideoAdsManager::ShowVideoAd() {}

void VideoAdsManager::ShowRewardedVideoAd() { isVideoWatched = true; }
