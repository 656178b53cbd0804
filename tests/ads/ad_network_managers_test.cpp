// The two ad-network flag holders: registration, a later duplicate destroying its own object while the first
// keeps its flags across scene changes, and the one operation with an effect.
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_network_types.h"
#include "ads/google_mobile_ads_manager.h"
#include "ads/video_ads_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// A fragment of a scene's object list without the enclosing brackets, so it can be placed after
// another object in each scene text.
constexpr char kManagers[] = R"(
  {"name": "VideoAdsManager", "components": [{"type": "VideoAdsManager"}]},
  {"name": "GoogleMobileAdsManager", "components": [{"type": "GoogleMobileAdsManager"}]})";

// Every scene brings both managers, so each load creates duplicates beside the pair made in Boot.
// The first pair must stay registered and carry its flags along, while the newcomers remove their
// own objects. Tests reach the survivors through the static Instance handles.
class AdNetworkManagersTest : public testing::Test {
 protected:
  // The types are registered before any scene is built, because the scene texts name their
  // components by type. The closing frame lets the Boot pair run once before a test begins.
  AdNetworkManagersTest() {
    engine::Log::SetEchoToStderr(false);
    RegisterAdNetworkTypes(engine_.registry());
    // Every scene brings its own pair, as a start-up scene loaded again would.
    for (const char* name : {"Boot", "MainMenu", "GamePlay"}) {
      engine_.scenes().AddSceneText(name,
                                    std::string(R"({"objects": [{"name": "Screen"}, )") + kManagers + "]}");
    }
    EXPECT_TRUE(engine_.scenes().LoadNow("Boot"));
    EXPECT_TRUE(engine_.scenes().lastProblems().empty()) << "the fixture scenes build cleanly";
    engine_.Frame(1.0 / 60);
  }
  // The echo setting is shared by the whole process, so it is put back for the tests that follow.
  ~AdNetworkManagersTest() override { engine::Log::SetEchoToStderr(true); }

  // LoadScene is followed by frames, unlike LoadNow: two pass before the result is looked at, for
  // the switch and the duplicates' removal. A failed ASSERT here ends only this helper, not the
  // test that called it.
  void LoadAndRun(const std::string& scene) {
    engine_.scenes().LoadScene(scene);
    engine_.Frame(1.0 / 60);
    engine_.Frame(1.0 / 60);
    ASSERT_EQ(engine_.scenes().GetActiveScene().name, scene);
  }
  // Looks at root objects only and counts an object once however many T it carries, since each
  // comparison adds 0 or 1.
  template <typename T>
  int Count() {
    int n = 0;
    for (engine::GameObject* root : engine_.RootObjects()) n += root->GetComponent<T>() != nullptr;
    return n;
  }

  engine::Engine engine_;
};

TEST_F(AdNetworkManagersTest, FirstManagersSurviveAndLaterDuplicatesRemoveThemselves) {
  VideoAdsManager* video = VideoAdsManager::Instance.get();
  GoogleMobileAdsManager* banner = GoogleMobileAdsManager::Instance.get();
  ASSERT_NE(video, nullptr) << "creation registers the video manager";
  ASSERT_NE(banner, nullptr) << "creation registers the banner manager";
  // Set before the first load, so true afterwards means the same object lived on; the duplicates
  // were never given these values.
  video->isVideoWatched = true;  // a reward in one scene, consumed in another
  banner->isBannerShown = true;
  // GamePlay comes twice, which also covers going back to a scene already visited.
  for (const char* scene : {"GamePlay", "MainMenu", "GamePlay"}) {
    LoadAndRun(scene);
    EXPECT_EQ(VideoAdsManager::Instance.get(), video)
        << scene << ": the first video manager stays registered";
    EXPECT_EQ(GoogleMobileAdsManager::Instance.get(), banner) << scene << ": the first banner manager stays";
    EXPECT_EQ(Count<VideoAdsManager>(), 1) << scene << ": the scene's own video manager is gone";
    EXPECT_EQ(Count<GoogleMobileAdsManager>(), 1) << scene << ": the scene's own banner manager is gone";
    EXPECT_TRUE(video->isVideoWatched) << scene << ": the flag keeps its value across scenes";
    EXPECT_TRUE(banner->isBannerShown) << scene << ": the flag keeps its value across scenes";
  }
}

TEST_F(AdNetworkManagersTest, OnlyTheRewardedVideoOperationChangesAFlag) {
  VideoAdsManager& video = *VideoAdsManager::Instance;
  GoogleMobileAdsManager& banner = *GoogleMobileAdsManager::Instance;
  EXPECT_EQ(video.androidGameID, "72002") << "scene-less default";
  EXPECT_EQ(video.iOSGameID, "82785") << "scene-less default";
  // Checked before the rewarded call, while the flag is still false; afterwards an unwanted change
  // could not be told apart.
  video.ShowVideoAd();
  EXPECT_FALSE(video.isVideoWatched) << "ShowVideoAd has no effect";
  video.ShowRewardedVideoAd();
  EXPECT_TRUE(video.isVideoWatched) << "ShowRewardedVideoAd sets the watched flag";

  // The banner manager's operations, called by name as scene controls would: none changes a flag.
  banner.isBannerShown = true;
  const engine::TypeInfo* type = engine_.registry().Find("GoogleMobileAdsManager");
  ASSERT_NE(type, nullptr);
  const std::string message = "no fill";
  // Goes through the registered operations instead of a written list, so one registered later is
  // covered as well. Those that take text get the message, the others a null pointer. The shown
  // flag starts true and the other two false, so a change in either direction would be noticed.
  for (const auto& op : type->operations) op.call(banner, op.takesArgument ? &message : nullptr);
  EXPECT_TRUE(banner.isBannerShown) << "HideBanner and the rest leave the flag to its readers";
  EXPECT_FALSE(banner.isVideoWatched) << "the network's own flags are never set";
  EXPECT_FALSE(banner.isVideoReady);
  EXPECT_EQ(banner.bannerView, nullptr) << "no ad object is created";
}

}  // namespace
