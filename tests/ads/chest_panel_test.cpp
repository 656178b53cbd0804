// The chest panel on the real chest module prefab: taps and the trailing bar, the falling target, the reward
// video asked for once at a quarter, the opening with its reward and tip, and the taps-only road.
#include "ads/chest_panel.h"

#include <gtest/gtest.h>

#include "ads/chest_animator.h"
#include "platform/engine/text.h"
#include "tests/ads/chest_fixture.h"

namespace {

using adstest::ChestWorld;
using adstest::kLandscape;
using engine::Log;

// Inside the editor with the manager's debugAdTag: the panel asks for the video, and with the facade's AdTag
// the facade asks the host (which, here, never answers by itself).
const ChestWorld kEditorWithAds{
    .editor = true, .facadeFields = R"("AdTag": true)", .managerFields = R"("debugAdTag": true)"};

class ChestPanelTest : public adstest::ChestTest {
 protected:
  // Shows the landscape panel with a reward that counts its payments.
  adstest::ChestPanel& ShowWithReward(const std::string& rewardText = "恭喜你获得500金钱") {
    auto& manager = adstest::AdModuleManager::Instance();
    manager.AddChestPanelReward([this] { ++paid; }, rewardText);
    manager.ShowChestPanel();
    EXPECT_TRUE(Active(kLandscape)) << "the landscape panel shows";
    return Panel();
  }
  void TapChest() { ASSERT_TRUE(Tap(std::string(kLandscape) + "/TapButton")); }
  std::string TipText() {
    return At(std::string(kLandscape) + "/TipRewardPanel/RewardText")->GetComponent<engine::Text>()->text;
  }

  int paid = 0;
};

TEST_F(ChestPanelTest, TenTapsMakeAQuarterAndTheVideoIsAskedWhenTheTrailingBarGetsThere) {
  Open(kEditorWithAds);
  auto& panel = ShowWithReward();
  for (int i = 0; i < 10; ++i) TapChest();
  EXPECT_FLOAT_EQ(Target(panel), 0.25f) << "ten taps";
  Steps(1);
  EXPECT_LT(Fill(panel), 0.25f) << "the bar trails the target";
  EXPECT_NEAR(Fill(panel), 0.25f * 0.2f, 1e-6) << "a fifth of the way per 0.02 s step";
  EXPECT_EQ(VideoRequests(), 0);
  // A player still tapping, once a step: the request comes in the step in which the bar reaches a quarter.
  int steps = 0;
  while (Fill(panel) < 0.25f && steps < 100) {
    TapChest();
    Steps(1);
    ++steps;
    EXPECT_EQ(VideoRequests(), Fill(panel) >= 0.25f ? 1 : 0) << "step " << steps << " fill " << Fill(panel);
  }
  EXPECT_EQ(Field(panel, "rewardVideoPlayed"), "true");
  Steps(50);
  EXPECT_EQ(VideoRequests(), 0) << "asked once, though the bar stays above a quarter";
  EXPECT_EQ(paid, 0) << "nothing is paid before the bar is at the top";

  // The end of the video (whatever its outcome) runs the bar to the top: the chest opens and pays once.
  engine().SendMessage("AdEmpty", "ReceiveRewardFromAndroid", "宝箱激励");
  Steps(1);
  EXPECT_NEAR(Target(panel), 1, 1e-3) << "the end notification (less what the step let it fall)";
  Steps(30);
  EXPECT_EQ(Field(panel, "chestIsOpen"), "true");
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(panel.chestAnim->speed, 2.5f) << "the animation runs fastest near the top";
}

TEST_F(ChestPanelTest, TheTargetHoldsForAMomentThenFallsSlowlyAndNeverBelowZero) {
  Open({});
  auto& panel = ShowWithReward();
  Steps(20);
  EXPECT_EQ(Target(panel), 0) << "without taps it stays at 0";
  TapChest();
  Steps(15);  // 0.3 s: not yet more than 0.3
  EXPECT_FLOAT_EQ(Target(panel), 0.025f) << "held while the player may still tap";
  Steps(1);
  EXPECT_NEAR(Target(panel), 0.025f - 0.01f * 0.02f, 1e-7) << "one hundredth per second";
  Steps(50);
  EXPECT_NEAR(Target(panel), 0.025f - 0.01f * 0.02f * 51, 1e-6);
  Steps(200);
  EXPECT_EQ(Target(panel), 0) << "raised back to 0";
  TapChest();
  EXPECT_FLOAT_EQ(Target(panel), 0.025f) << "a tap starts from 0 again";
}

TEST_F(ChestPanelTest, WithoutTheFacadesAdTagTheTapsAloneOpenTheChest) {
  Open({.android = true});  // AdTag clear in the start-up scene
  auto& panel = ShowWithReward();
  EXPECT_EQ(Field(panel, "adTag"), "false");
  for (int i = 0; i < 39; ++i) {
    TapChest();
    Steps(1);
  }
  Steps(10);
  EXPECT_EQ(paid, 0) << "39 taps cannot bring the bar to 0.99";
  TapChest();
  Steps(10);
  EXPECT_EQ(paid, 1) << "the fortieth tap does";
  EXPECT_EQ(VideoRequests(), 0);
  for (const auto& line : Log::TakeTexts()) EXPECT_EQ(line.find("未启用广告"), std::string::npos) << line;
  TapChest();
  EXPECT_FLOAT_EQ(Target(panel), 1) << "taps at the top leave it at 1";
}

TEST_F(ChestPanelTest, TheRewardRunsOncePerShowingAndTheTipNamesIt) {
  Open({.managerFields = R"("showChestHaveCD": false)"});
  auto& panel = ShowWithReward("恭喜你获得500金钱");
  panel.SetFillAmountTarget();
  int steps = 0;
  for (; paid == 0 && steps < 100; ++steps) Steps(1);
  EXPECT_EQ(steps, 21) << "a fifth of the rest per step: 0.8^21 < 0.01";
  Steps(24);
  EXPECT_FALSE(Active(std::string(kLandscape) + "/TipRewardPanel")) << "the tip waits 0.5 s";
  Steps(2);
  EXPECT_TRUE(Active(std::string(kLandscape) + "/TipRewardPanel"));
  EXPECT_EQ(TipText(), "恭喜你获得500金钱");
  Steps(100);
  EXPECT_EQ(paid, 1) << "the bar stays at the top; the reward ran once";

  ASSERT_TRUE(Tap(std::string(kLandscape) + "/TipRewardPanel/OkButton"));
  EXPECT_FALSE(Active(kLandscape)) << "OK closes the panel";
  EXPECT_FALSE(At(std::string(kLandscape) + "/TipRewardPanel")->activeSelf()) << "and its tip";
  adstest::AdModuleManager::Instance().ShowChestPanel();
  EXPECT_EQ(Fill(panel), 0) << "a new showing starts empty";
  EXPECT_EQ(Field(panel, "videoRewardAction"), "set") << "the reward stays registered";
  panel.SetFillAmountTarget();
  Steps(30);
  EXPECT_EQ(paid, 2) << "once more for the new showing";
}

TEST_F(ChestPanelTest, AnEmptyRewardTextLeavesTheTipLabelAsItWas) {
  Open({});
  auto& panel = ShowWithReward("");
  const std::string before = TipText();
  panel.SetFillAmountTarget();
  Steps(60);
  ASSERT_TRUE(Active(std::string(kLandscape) + "/TipRewardPanel"));
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(TipText(), before);
}

TEST_F(ChestPanelTest, AdsNotAllowedOnThisPlatformAreLoggedOnEveryStepAtAQuarter) {
  // AdTag set, but a desktop player is neither Android nor the editor.
  Open({.facadeFields = R"("AdTag": true)"});
  auto& panel = ShowWithReward();
  EXPECT_EQ(Field(panel, "adTag"), "true");
  panel.SetFillAmountTarget();
  Log::Clear();
  Steps(30);
  int lines = 0;
  for (const auto& line : Log::TakeTexts()) lines += line == "未启用广告 EnableAD:True" ? 1 : 0;
  EXPECT_GT(lines, 20) << "once a step at or above a quarter";
  EXPECT_EQ(VideoRequests(), 0);
  EXPECT_EQ(paid, 1) << "the chest still opens";
}

TEST_F(ChestPanelTest, OnAndroidTheVideoNeedsTheHostsAdSwitch) {
  struct Case {
    bool enableAD;
    int requests;
  };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    android::DesktopHostConfig host;
    host.enableAD = c.enableAD;
    UseHost(host);
    auto& manager = Open({.android = true, .facadeFields = R"("AdTag": true)"});
    EXPECT_EQ(manager.EnableAD, c.enableAD) << "read from the host at start";
    ShowWithReward();
    for (int i = 0; i < 30; ++i) {
      TapChest();
      Steps(1);
    }
    EXPECT_EQ(VideoRequests(), c.requests) << "EnableAD " << c.enableAD;
  }
}

}  // namespace
