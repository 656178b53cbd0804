// Holder of the process-wide reward-earned flag `isVideoWatched`: the mission controller and the weapon shop
// set, read and clear it, and it keeps its value across scene changes. The manager does no ad work itself.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class VideoAdsManager : public engine::Component {
 public:
  // The first manager created; later ones destroy their own object.
  static engine::Handle<VideoAdsManager> Instance;

  bool enableTestMode = false;          // not read
  std::string androidGameID = "72002";  // not read
  std::string iOSGameID = "82785";      // not read
  bool isVideoWatched = false;          // set by reward paths, cleared only by those who consume it
  bool isVideoReady = false;            // not read

  void ShowVideoAd();          // no effect
  void ShowRewardedVideoAd();  // sets isVideoWatched

  void Awake() override;
};
