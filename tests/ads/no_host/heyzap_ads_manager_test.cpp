// The mediation SDK manager on the desktop SDK: start with the publisher id, a later copy removing itself,
// a fetch retried after every failure report (once a frame, never in a spin), the display listeners' states,
// and shows only of available ads. Also the desktop SDK's own delivery rule.
#include "ads/heyzap_ads_manager.h"

#include <gtest/gtest.h>

#include "ads/ad_extra_types.h"
#include "platform/adsdk/desktop_sdk.h"
#include "tests/ads/facade_fixture.h"
#include "tests/ads/startup_object.h"

namespace {

using adsdk::AdType;
using adsdk::DesktopSdk;
using adstest::Lines;
using adstest::SceneOf;

// The desktop SDK belongs to the fixture and is handed to each new engine as the mediation
// service. Its record of calls therefore runs on when a test restarts the engine, and TakeCalls is
// what separates one stage from the next.
class HeyzapAdsManagerTest : public adstest::FacadeTest {
 protected:
  void StartEngine(bool editor = false) override {
    FacadeTest::StartEngine(editor);
    RegisterAdExtraTypes(engine().registry());
    // Set before a scene is loaded, because the manager's start already calls the SDK.
    engine().SetService<adsdk::MediationSdk>(&sdk);
  }
  // The manager as the start-up scene ships it, past its start.
  HeyzapAdsManager& StartManager(adsdk::DesktopSdkConfig config = {}) {
    // The configuration has to come first: the start fetches an interstitial at once, and whether
    // that fetch fills is decided here.
    sdk.Configure(std::move(config));
    Load("Startup", SceneOf(adstest::StartupObject("HeyzapAdsManager")));
    engine().Frame(adstest::kFrame);
    return *HeyzapAdsManager::Instance;
  }

  DesktopSdk sdk;
};

TEST_F(HeyzapAdsManagerTest, StartStartsTheSdkWithThePublisherIdAndFetchesAnInterstitial) {
  StartManager();
  EXPECT_EQ(sdk.TakeCalls(), (Lines{"start b7e1c05a2f6d8e49c3a0f71b5d2e6c08 0", "fetch interstitial"}));
  // This frame delivers the report of the filled fetch. The next TakeCalls finds the show alone,
  // so a fill leads to no further fetch.
  engine().Frame(adstest::kFrame);
  EXPECT_TRUE(sdk.IsAvailable(AdType::Interstitial));
  HeyzapAdsManager::Instance->ShowInterstitial();
  EXPECT_EQ(sdk.TakeCalls(), Lines{"show interstitial"});
  // The show above used up the interstitial, and no video or rewarded ad was ever requested. All
  // three calls thus find nothing available and must not reach the SDK.
  HeyzapAdsManager::Instance->ShowInterstitial();
  HeyzapAdsManager::Instance->ShowVideo();
  HeyzapAdsManager::Instance->ShowRewardBasedVideo();
  EXPECT_TRUE(sdk.TakeCalls().empty()) << "nothing available: nothing shown, no message";

  StartEngine();
  Load("Startup", SceneOf(R"({"name": "HeyzapAdsManager", "components": [
                              {"type": "HeyzapAdsManager", "publisherId": "0123456789abcdef0123456789abcdef"}]})"));
  engine().Frame(adstest::kFrame);
  // The earlier calls were already taken, so the front entry is the start made by the new engine.
  EXPECT_EQ(sdk.TakeCalls().front(), "start 0123456789abcdef0123456789abcdef 0") << "the setting decides";
}

TEST_F(HeyzapAdsManagerTest, ALaterManagerRemovesItsObject) {
  HeyzapAdsManager& first = StartManager();
  // Discards the first manager's start and fetch, so that a start by the copy would be the only
  // thing left to find.
  sdk.TakeCalls();
  engine().scenes().AddSceneText("Menu", SceneOf(adstest::StartupObject("HeyzapAdsManager")));
  engine().scenes().LoadScene("Menu");
  engine().Frame(adstest::kFrame);
  EXPECT_EQ(engine().FindObjectsOfType<HeyzapAdsManager>(true), std::vector<HeyzapAdsManager*>{&first});
  EXPECT_EQ(HeyzapAdsManager::Instance.get(), &first);
  EXPECT_TRUE(sdk.TakeCalls().empty()) << "the copy never started the SDK again";
}

TEST_F(HeyzapAdsManagerTest, AFetchThatKeepsFailingIsRetriedAfterEveryReportOnceAFrame) {
  adsdk::DesktopSdkConfig failing;
  failing.interstitial.fetchFills = false;
  failing.incentivized.fetchFills = false;
  failing.video.fetchFills = false;
  HeyzapAdsManager& manager = StartManager(failing);
  // The interstitial needs no request here, as the manager's start has fetched it. These two bring
  // the other types into the same cycle of failure and retry.
  manager.RequestIncentivizedVideo();
  manager.RequestVideo();
  sdk.TakeCalls();
  // Each frame delivers one failure per type, and its listener fetches again at once. That fetch
  // fails too, but its report waits for the next delivery, so a frame holds exactly one fetch per
  // type.
  for (int frame = 0; frame < 5; ++frame) {
    engine().Frame(adstest::kFrame);
    EXPECT_EQ(sdk.TakeCalls(), (Lines{"fetch interstitial", "fetch incentivized", "fetch video"})) << frame;
  }
  failing.interstitial.fetchFills = true;
  sdk.Configure(failing);
  // The first frame still delivers the old interstitial failure, so three fetches follow, and this
  // time the interstitial fills. The second frame has failures for the other two alone, which
  // makes five calls in all.
  engine().Frame(adstest::kFrame);
  engine().Frame(adstest::kFrame);
  EXPECT_EQ(sdk.TakeCalls(), (Lines{"fetch interstitial", "fetch incentivized", "fetch video",
                                    "fetch incentivized", "fetch video"}))
      << "the interstitial filled and is no longer fetched";
}

TEST_F(HeyzapAdsManagerTest, AFailedShowFetchesAgainAndABannerErrorShowsTheBannerAgainAtTheTop) {
  adsdk::DesktopSdkConfig config;
  config.video.showFails = true;
  config.bannerFails = true;
  HeyzapAdsManager& manager = StartManager(config);
  manager.RequestVideo();
  engine().Frame(adstest::kFrame);
  // The video was fetched and is available, so this show reaches the SDK and fails there. The
  // failure is reported in the next frame, not from inside the call.
  manager.ShowVideo();
  manager.RequestBanner();
  // Removes the requests made by the test, so what remains after the frame are the listeners' own
  // reactions.
  sdk.TakeCalls();
  engine().Frame(adstest::kFrame);
  EXPECT_EQ(sdk.TakeCalls(), (Lines{"fetch video", "banner show top"}));
}

TEST_F(HeyzapAdsManagerTest, EachListenerActsOnItsFailureStatesOnly) {
  StartManager();
  sdk.TakeCalls();
  struct Case {
    const adsdk::DisplayListener* listener;
    const char* state;
    Lines calls;
  };
  // The listeners are static and find the manager through its registered instance, so the test can
  // call them with a state directly and need not bring the SDK into that state.
  const adsdk::DisplayListener* banner = &HeyzapAdsManager::bannerListener;
  const adsdk::DisplayListener* interstitial = &HeyzapAdsManager::interstitialListener;
  const adsdk::DisplayListener* incentivized = &HeyzapAdsManager::incentivizedListener;
  const adsdk::DisplayListener* video = &HeyzapAdsManager::videoListener;
  // States are matched exactly: "Failed" with a capital and "fetch_failed " with a trailing space
  // do nothing. The banner reacts to "error" and not to "failed", while for the interstitial it is
  // the other way round.
  const Case cases[] = {
      {banner, "loaded", {}},
      {banner, "error", {"banner show top"}},
      {banner, "click", {}},
      {banner, "failed", {}},
      {interstitial, "show", {}},
      {interstitial, "hide", {}},
      {interstitial, "click", {}},
      {interstitial, "available", {}},
      {interstitial, "audio_starting", {}},
      {interstitial, "audio_finished", {}},
      {interstitial, "failed", {"fetch interstitial"}},
      {interstitial, "fetch_failed", {"fetch interstitial"}},
      {interstitial, "Failed", {}},
      {interstitial, "error", {}},
      {incentivized, "incentivized_result_complete", {}},
      {incentivized, "incentivized_result_incomplete", {}},
      {incentivized, "failed", {"fetch incentivized"}},
      {incentivized, "fetch_failed", {"fetch incentivized"}},
      {video, "show", {}},
      {video, "failed", {"fetch video"}},
      {video, "fetch_failed", {"fetch video"}},
      {video, "fetch_failed ", {}},
  };
  for (const Case& c : cases) {
    (*c.listener)(c.state, "any tag");
    EXPECT_EQ(sdk.TakeCalls(), c.calls) << c.state;
  }
  // Replaces the scene with an empty one. The listener must still find a manager, which it does
  // only if the manager outlives its scene.
  Load("Empty", SceneOf(""));
  HeyzapAdsManager::interstitialListener("failed", "");
  EXPECT_EQ(sdk.TakeCalls(), Lines{"fetch interstitial"}) << "the registered manager lives on across scenes";
}

TEST(DesktopSdkTest, ReportsReachListenersOnlyWhenDeliveredAndAFailureOnceADeliveryPerType) {
  adsdk::DesktopSdkConfig config;
  config.interstitial.fetchFills = false;
  DesktopSdk sdk(config);
  Lines seen;
  // The listener records into a local list by reference, so the list shows when reports arrive as
  // well as what they say.
  sdk.SetDisplayListener(AdType::Interstitial, [&](const std::string& state, const std::string& tag) {
    seen.push_back(state + " " + tag);
  });
  sdk.SetDisplayListener(
      AdType::Video, [&](const std::string& state, const std::string&) { seen.push_back("video " + state); });
  // Two failed fetches leave two reports, and one delivery passes on just one of a type. The first
  // delivery thus has one fetch_failed and the second delivery the other. The video's available,
  // show and hide are different reports and all arrive together.
  sdk.Fetch(AdType::Interstitial);
  sdk.Fetch(AdType::Interstitial);
  sdk.Fetch(AdType::Video);
  sdk.Show(AdType::Video);
  EXPECT_TRUE(seen.empty()) << "nothing is reported from inside a call";
  sdk.DeliverEvents();
  EXPECT_EQ(seen, (Lines{"fetch_failed default", "video available", "video show", "video hide"}));
  seen.clear();
  sdk.DeliverEvents();
  EXPECT_EQ(seen, Lines{"fetch_failed default"}) << "the second failure waited for the next delivery";
  EXPECT_FALSE(sdk.IsAvailable(AdType::Video)) << "a shown ad is used up";
}

}  // namespace
