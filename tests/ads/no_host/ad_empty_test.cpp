// The facade without a JVM, as on every platform but Android: every request writes its line and returns,
// reward requests are answered at once, and the facade's creation, log switch, dialogs and loading panels.
#include "ads/ad_empty.h"

#include <gtest/gtest.h>

#include "platform/android/jvm.h"
#include "tests/ads/facade_fixture.h"
#include "tests/ads/facade_operation_table.h"

namespace {

using adstest::Journal;
using adstest::kEndLine;
using adstest::kFrame;
using adstest::kLoopDialog;
using adstest::kRewardDialog;
using adstest::Lines;
using adstest::SceneOf;
using engine::Log;

// The fixture gives each test an engine and a facade to drive, and the results are read from two
// records: the log lines, and a Journal whose notes are written by the callbacks it hands out. The
// order of notes in a Journal is therefore the order in which the facade ran those callbacks.
class FacadeNoHostTest : public adstest::FacadeTest {
 protected:
  // Reaches the operation by name through the type registry, with a null argument because it takes
  // none. The type must be registered and Instance set before the call, as both are dereferenced
  // directly.
  void ShowLoopDialog() {
    engine().registry().Find("AdEmpty")->FindOperation("ShowLoopDialog")->call(*AdEmpty::Instance, nullptr);
  }
};

TEST_F(FacadeNoHostTest, EveryOperationWritesItsLineAndReturns) {
  AdEmpty& facade = StartFacade();
  for (const auto& op : adstest::FacadeOperations()) {
    EXPECT_NO_THROW(op.run(facade)) << op.name;
    // TakeTexts empties the log as it reads it, so the comparison covers this operation alone. A
    // stray extra line fails here, under the name of the operation that wrote it.
    EXPECT_EQ(Log::TakeTexts(), op.lines) << op.name;
  }
  EXPECT_FALSE(android::HasJvm());
  EXPECT_EQ(AdEmpty::CurrentPlatform(), AdEmpty::platformName::VIVO) << "no host: the platform stays VIVO";
}

TEST_F(FacadeNoHostTest, RewardRequestsAreAnsweredAtOnce) {
  struct Case {
    bool adTag;
    std::string award;
    Lines lines;
    Lines journal;
  };
  // With AdTag clear, "Reward" is the award that pays: onReward runs first and the end event
  // follows, giving paid, end. The other two awards raise just the end event. With AdTag set, even
  // "Reward" gives end alone, because the request fails without a host.
  const Case cases[] = {
      {false, "Reward", {"ADShowReward:Reward", kEndLine}, {"paid", "end"}},
      {false, "宝箱激励", {"ADShowReward:宝箱激励", kEndLine}, {"end"}},
      {false, "", {"ADShowReward:", kEndLine}, {"end"}},
      // No host to take the request: answered as a failure at once instead of waiting for ever.
      {true, "Reward", {"ADShowReward:Reward", kEndLine}, {"end"}},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps the listener and action of the previous case from adding
    // notes to this one.
    StartEngine();
    AdEmpty& facade = StartFacade(c.adTag ? R"("AdTag": true)" : "");
    Journal journal;
    facade.onReward = journal.Note("paid");
    facade.RewardVideoEndCallback.AddListener(journal.Note("end"));
    // Zero differs from the 1 expected below, so the check passes only if the answer really writes
    // the time scale.
    engine().time().set_timeScale(0);
    facade.ADShowReward(c.award);
    const std::string label = "AdTag " + std::to_string(c.adTag) + ", award '" + c.award + "'";
    EXPECT_EQ(Log::TakeTexts(), c.lines) << label;
    EXPECT_EQ(journal.Take(), c.journal) << label;
    EXPECT_EQ(TimeScale(), 1) << label << ": the answer restores the time scale";
  }
}

TEST_F(FacadeNoHostTest, WithAdTagClearTheDialogShowsOnlyInsideTheEditor) {
  struct Case {
    bool editor;
    std::string prompt;
    bool dialogShown;  // otherwise the reward is paid at once, without a dialog
  };
  // The dialog needs both the editor and a prompt with text, which only the third row has. The
  // other three rows pay at once.
  const Case cases[] = {
      {false, "观看视频获得奖励", false},
      {false, "", false},
      {true, "观看视频获得奖励", true},
      {true, "", false},
  };
  for (const Case& c : cases) {
    StartEngine(c.editor);
    AdEmpty& facade = StartFacade();
    Journal journal;
    facade.RewardVideoEndCallback.AddListener(journal.Note("end"));
    // Half speed is neither frozen nor normal, so both outcomes can be told apart: the dialog
    // leaves 0.5 in place, and a payment sets 1.
    engine().time().set_timeScale(0.5f);
    facade.ShowRewardPanel(c.prompt, journal.Note("paid"));
    const std::string label = "editor " + std::to_string(c.editor) + ", prompt '" + c.prompt + "'";
    EXPECT_EQ(Active(kRewardDialog), c.dialogShown) << label;
    // The paying path ends with this block. Its cases have no dialog, so the button checks further
    // down would fail for them.
    if (!c.dialogShown) {
      EXPECT_EQ(journal.Take(), (Lines{"paid", "end"})) << label;
      EXPECT_EQ(TimeScale(), 1) << label;
      EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowReward:Reward", kEndLine})) << label;
      continue;
    }
    EXPECT_EQ(DialogLabel(), c.prompt) << label;
    EXPECT_EQ(TimeScale(), 0.5f) << label << ": showing the dialog leaves the time scale alone";
    EXPECT_TRUE(journal.Take().empty()) << label << ": nothing is paid before Yes";
    // A failed tap ends the whole test, not just this case, since the checks after it would all
    // judge an answer that was never given.
    ASSERT_TRUE(Tap(std::string(kRewardDialog) + "/Button_Yes")) << label;
    EXPECT_FALSE(Active(kRewardDialog)) << label;
    EXPECT_EQ(journal.Take(), (Lines{"paid", "end"})) << label << ": Yes pays once, at once";
    EXPECT_EQ(TimeScale(), 1) << label;
  }
}

TEST_F(FacadeNoHostTest, DeclinedDialogKeepsTheActionForTheNextAnswer) {
  StartEngine(/*editor=*/true);
  AdEmpty& facade = StartFacade();
  Journal journal;
  facade.ShowRewardPanel("观看视频获得奖励", journal.Note("paid"));
  // Drops the lines written so far, so the check after the tap sees what the No button itself
  // writes.
  Log::Clear();
  ASSERT_TRUE(Tap(std::string(kRewardDialog) + "/Button_No"));
  EXPECT_FALSE(Active(kRewardDialog));
  EXPECT_TRUE(Log::TakeTexts().empty()) << "No requests no video";
  EXPECT_TRUE(journal.Take().empty());
  // Delivers an answer without a new request, so the note can come only from the action that
  // ShowRewardPanel stored. Declining hides the dialog but does not clear onReward.
  facade.ReceiveRewardFromAndroid("Reward");
  EXPECT_EQ(journal.Take(), Lines{"paid"}) << "the declined request's action stayed stored";
}

TEST_F(FacadeNoHostTest, OneArgumentFormShowsTheDialogRequestsAtOnceAndPaysNothing) {
  // The empty prompt belongs in the list because the two forms differ on it: here it still opens
  // the dialog, with an empty label, while the two-argument form pays without showing one.
  for (const std::string prompt : {"观看广告增加金币", "观看广告解锁地图", "任意文字", ""}) {
    StartEngine();
    AdEmpty& facade = StartFacade();
    Journal journal;
    // The award "Reward" pays through onReward, so an earlier action left in place would add its
    // note before "end".
    facade.onReward = journal.Note("earlier action");
    facade.RewardVideoEndCallback.AddListener(journal.Note("end"));
    facade.ShowRewardPanel(prompt);
    EXPECT_TRUE(Active(kRewardDialog)) << "'" << prompt << "': shown whatever AdTag says";
    EXPECT_EQ(DialogLabel(), prompt);
    EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowReward:Reward", kEndLine})) << prompt;
    EXPECT_EQ(journal.Take(), Lines{"end"}) << "'" << prompt << "': the earlier action was replaced";
    // The request has already gone out by now. The tap just closes the dialog and is not needed
    // for the answer.
    ASSERT_TRUE(Tap(std::string(kRewardDialog) + "/Button_No")) << "its buttons still work";
    EXPECT_FALSE(Active(kRewardDialog));
  }
}

TEST_F(FacadeNoHostTest, ShowLoopDialogDoesNothingInTheFirstSceneOfTheBuild) {
  AdEmpty& facade = StartFacade();
  ShowLoopDialog();
  EXPECT_FALSE(Active(kLoopDialog)) << "build index 0";
  EXPECT_TRUE(Log::TakeTexts().empty()) << "no native ad either";

  // The new scene holds no objects of its own. The dialog can still be found because the facade
  // and its children live on across the scene change.
  Load("MainMenu", SceneOf(""));
  // The rest of the test depends on this index: at 0 the dialog would stay hidden, and the checks
  // below would fail for the wrong reason.
  ASSERT_EQ(engine().scenes().GetActiveScene().buildIndex, 1);
  ShowLoopDialog();
  EXPECT_TRUE(Active(kLoopDialog));
  EXPECT_EQ(Log::TakeTexts(), Lines{"ADShowNative"});
  ASSERT_TRUE(Tap(std::string(kLoopDialog) + "/Button_No"));
  EXPECT_FALSE(Active(kLoopDialog));
  EXPECT_EQ(Log::TakeTexts(), Lines{"ADShowChaPing"}) << "declined: an interstitial";

  Journal journal;
  // Planted before the dialog opens so that the Yes tap has something to replace. If it survived,
  // the award "Reward" would run it and leave a note.
  facade.onReward = journal.Note("earlier action");
  ShowLoopDialog();
  // Showing the dialog wrote ADShowNative. With that gone, a button wired twice would stand out as
  // a second pair of request lines. This is the second showing, so wiring repeated at each showing
  // would be caught too.
  Log::Clear();
  ASSERT_TRUE(Tap(std::string(kLoopDialog) + "/Button_Yes"));
  EXPECT_FALSE(Active(kLoopDialog));
  EXPECT_EQ(Log::TakeTexts(), (Lines{"ADShowReward:Reward", kEndLine})) << "wired once: one request per tap";
  EXPECT_TRUE(journal.Take().empty()) << "the loop video pays nothing, and replaced the earlier action";
  EXPECT_EQ(TimeScale(), 1);
}

TEST_F(FacadeNoHostTest, CreationRegistersTheFirstFacadeAndLaterOnesDestroyThemselves) {
  Load("Startup", SceneOf(adstest::FacadeObject()));
  EXPECT_EQ(Log::TakeTexts(), (Lines{"awake()...", "赋值自身instance"}));
  // Kept as a plain pointer so that later checks compare identity: Instance must still be this
  // very object, not just some facade.
  AdEmpty* first = AdEmpty::Instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->gameObject().survivesSceneChanges());

  // A scene with its own facade that wipes the store, loaded twice: each creation wipes, then goes.
  const std::string wiping = SceneOf(adstest::FacadeObject(R"("deletePreferences": true)"));
  // The setting deletePreferences makes a facade wipe the stored preferences on creation, even
  // when it then finds another one registered and removes itself.
  engine().scenes().AddSceneText("MainMenu", wiping);
  for (int visit = 1; visit <= 2; ++visit) {
    // Written anew on each visit, as the first wipe removes it. Without this the second visit
    // would pass with no wipe at all.
    engine().prefs().SetInt("HasBeenShowChestPanel", 1);
    // LoadNow creates the scene's objects before it returns, so the log and the preferences can be
    // checked without running a frame.
    ASSERT_TRUE(engine().scenes().LoadNow("MainMenu"));
    EXPECT_EQ(Log::TakeTexts(), (Lines{"awake()...", "销毁自身"})) << "visit " << visit;
    EXPECT_FALSE(engine().prefs().HasKey("HasBeenShowChestPanel")) << "visit " << visit;
    EXPECT_EQ(AdEmpty::Instance.get(), first) << "visit " << visit;
    // The surplus facade is gone only after a frame has run, so the count has to wait for one.
    engine().Frame(kFrame);
    EXPECT_EQ(engine().FindObjectsOfType<AdEmpty>(true).size(), 1u) << "visit " << visit;
  }
}

TEST_F(FacadeNoHostTest, TwoFacadesInOneSceneKeepTheFirst) {
  Load("Startup", SceneOf(adstest::FacadeObject() + "," + adstest::FacadeObject()));
  EXPECT_EQ(Log::TakeTexts(), (Lines{"awake()...", "赋值自身instance", "awake()...", "销毁自身"}));
  ASSERT_TRUE(AdEmpty::Instance);
  // The first root object comes from the first entry in the scene text, so the order in the scene
  // decides which facade stays.
  EXPECT_EQ(&AdEmpty::Instance->gameObject(), engine().RootObjects().front());
  engine().Frame(kFrame);
  EXPECT_EQ(engine().FindObjectsOfType<AdEmpty>(true).size(), 1u);
}

TEST_F(FacadeNoHostTest, TheLogIsSwitchedOffFromTheFacadesStart) {
  Load("Startup", SceneOf(adstest::FacadeObject()));
  EXPECT_TRUE(Log::IsEnabled()) << "creation leaves the log on";
  // The first frame runs the facade's start, which switches the log off. Lines written during
  // creation come earlier and still reach the output.
  engine().Frame(kFrame);
  EXPECT_FALSE(Log::IsEnabled());
  Log::Clear();
  AdEmpty::Instance->CloseAD();
  // Take returns whole entries where TakeTexts gives just the texts, and the suppressed flag is
  // needed here.
  auto lines = Log::Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "关闭广告");
  EXPECT_TRUE(lines[0].suppressed) << "recorded for tests, kept out of the output";
}

TEST_F(FacadeNoHostTest, LoadingShowsThePanelForFourSecondsOfRealTimeAcrossSceneChanges) {
  AdEmpty& facade = StartFacade();
  engine::GameObject& panel = *facade.Loading1;
  facade.Loading(panel);
  EXPECT_TRUE(panel.activeSelf());
  // A wait counted in game time would never end at scale 0, so the panel can be hidden below only
  // by a real-time wait.
  engine().time().set_timeScale(0);
  // The two steps straddle the limit: 3.9 s is short of four seconds, and a further 0.2 s makes
  // 4.1 s.
  engine().Frame(3.9);
  Load("MainMenu", SceneOf(""));
  EXPECT_TRUE(panel.activeSelf()) << "3.9 s";
  engine().Frame(0.2);
  EXPECT_FALSE(panel.activeSelf()) << "4.1 s of real time, with the world frozen and a scene change between";

  // Twice within 4 s: the first routine's end hides the panel, the second's hides it again.
  facade.Loading(panel);
  // The first routine starts at 0 s and the second at 2 s. At 4.05 s the first has ended and hides
  // the panel although the second has about 1.95 s to go. At 6.05 s the second has ended as well.
  engine().Frame(2);
  facade.Loading(panel);
  engine().Frame(2.05);
  EXPECT_FALSE(panel.activeSelf()) << "the first routine ended";
  // Shown again by hand, because the panel is already hidden and the second routine's hiding could
  // not be seen otherwise.
  panel.SetActive(true);
  engine().Frame(2);
  EXPECT_FALSE(panel.activeSelf()) << "the second routine ended";
}

// The expected objects are found by path from the scene root, so each accessor has to return that
// very object and not a namesake elsewhere.
TEST_F(FacadeNoHostTest, DialogLookUpsFindTheFacadesChildren) {
  AdEmpty& facade = StartFacade();
  EXPECT_EQ(facade.m_Canvas(), At("AdEmpty/CustomCanvas"));
  EXPECT_EQ(facade.RewardDialog(), At(kRewardDialog));
  EXPECT_EQ(facade.LoopDialog(), At(kLoopDialog));
  EXPECT_EQ(facade.DialogText(),
            At(std::string(kRewardDialog) + "/Text_Dialog")->GetComponent<engine::Text>());
}

TEST_F(FacadeNoHostTest, WithoutDialogChildrenTheDialogOperationsStopAtTheFailedLookUp) {
  // Editor mode matters here: outside it the two-argument form would pay at once and never look
  // for the dialog.
  StartEngine(/*editor=*/true);
  Load("Startup", SceneOf(R"({"name": "AdEmpty", "components": [{"type": "AdEmpty"}]},
                             {"name": "HUD", "tag": "CustomCanvas"})"));
  engine().Frame(kFrame);
  AdEmpty& facade = *AdEmpty::Instance;
  EXPECT_EQ(facade.m_Canvas(), At("HUD")) << "no child canvas: the tagged object";
  EXPECT_EQ(facade.RewardDialog(), nullptr);
  EXPECT_EQ(facade.DialogText(), nullptr);
  Journal journal;
  Log::Clear();
  facade.ShowRewardPanel("观看视频获得奖励", journal.Note("paid"));
  // An empty onReward shows the order inside ShowRewardPanel: dialog first, action second. A
  // failed look-up thus leaves no action behind for a later answer to pay.
  EXPECT_FALSE(facade.onReward) << "the action is stored after the dialog is shown, which failed";
  facade.ShowRewardPanel("观看视频获得奖励");
  EXPECT_TRUE(Log::TakeTexts().empty()) << "no request after the failed look-up";
  // Called directly, as this scene has no buttons to tap. Neither handler may write a line once
  // its dialog look-up has failed.
  facade.Btn_No();
  facade.Btn_NoLoop();
  EXPECT_TRUE(Log::TakeTexts().empty());
}

}  // namespace
