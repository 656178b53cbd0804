// The ad facade: the one entry point through which screens ask for ads and publisher services, forwarding to
// the host bridge with the store platform's rules. It owns the reward dialogs and the reward-video protocol:
// one pending reward action, the end-of-video notification, and the wait for the host's answer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"

namespace engine {
class GameObject;
class Text;
class TypeRegistry;
}  // namespace engine

class AdEmpty : public engine::Component {
 public:
  // The store platform the host reports; VIVO also when it says nothing usable.
  enum class platformName : int32_t { VIVO = 0, MI = 1, OPPO = 2 };

  // The first facade created; later ones destroy their own object.
  static engine::Handle<AdEmpty> Instance;
  // Decided when the registered facade is created; process-wide.
  static platformName CurrentPlatform() { return platform; }

  // Real ad services are available. While clear, reward requests never reach the host and are answered at
  // once; only SetAdTagToTrue changes it.
  bool AdTag = false;
  // The pending reward action: one slot, run at most once by a "Reward" answer.
  std::function<void()> onReward;
  // Runs after every answer, paid or not, in the order handlers were added; never cleared by the facade.
  engine::Event<> RewardVideoEndCallback;
  engine::Handle<engine::GameObject> Loading1;
  engine::Handle<engine::GameObject> Loading2;
  // Unscaled foreground seconds a request that reached the host waits for its answer before it is answered
  // as "fail", so a lost answer cannot leave the game frozen. 0 or less waits for ever.
  float rewardTimeoutSeconds = 30;

  void Awake() override;
  void Start() override;

  void ADShowKaiPing();
  void ADShowBanner();
  void ADShowNative(bool apply);
  void ADShowNative_IntervalTime();
  void ADShowNative_IntervalNumber();
  // An interstitial; on OPPO a native ad instead.
  void ADShowChaPing();
  void ADShowQuit();
  void ADShowMoreExciting();
  void ADShowMobileType();
  void YinSiZhengCe();
  // With AdTag set the host answers later; with it clear the award text is the answer, at once.
  void ADShowReward(const std::string& award);
  void CloseAD();
  void OpenAD();
  void SignoutOnlyAccount();
  void Btn_DisableShowBanner();
  void Btn_EnableShowBanner();
  void Btn_CloseNativeAd();
  void SetAdTagToTrue();
  void Init();
  // Shows the panel for 4 s of real time; the routine is the facade's, so it outlives a scene change.
  void Loading(engine::GameObject& LoadingPanle);

  // The bridge operations alone: no store-platform rule.
  static void ADShowKaiPing_Static();
  static void ADShowBanner_Static();
  static void ADShowNative_Static();
  static void ADShowNative_IntervalTime_Static();
  static void ADShowNative_IntervalNumber_Static();
  static void ADShowChaPing_Static();
  static void ADShowQuit_Static();
  static void ADShowMoreExciting_Static();
  static void ADShowMobileType_Static();
  static void YinSiZhengCe_Static();

  // A reward video for `action`, after the confirmation dialog when there is a prompt and the dialog applies
  // (AdTag set, or inside the editor).
  void ShowRewardPanel(const std::string& dialog, std::function<void()> action);
  // Shows the dialog with the prompt and requests a video at once; the video pays nothing.
  void ShowRewardPanel(const std::string& dialog);
  // The end of a reward video: only the exact text "Reward" pays; the world runs again either way.
  void ReceiveRewardFromAndroid(const std::string& rewardIndex);
  void Btn_Yes();
  void Btn_No();
  void Btn_YesLoop();
  void Btn_NoLoop();

  // Children of the facade's object, null when the scene lacks them. The dialogs' buttons are wired to the
  // registered facade on the first successful look-up.
  engine::GameObject* RewardDialog();
  engine::GameObject* LoopDialog();
  engine::Text* DialogText();
  engine::GameObject* m_Canvas();

 private:
  friend void RegisterFacadeTypes(engine::TypeRegistry& registry);

  // What the one-argument ShowRewardPanel's prompt asks for, by the first of these texts it contains.
  enum class PromptReward { None, Gold, Health, Diamonds, Skin, Revive, Slot, Character, Map };
  static PromptReward PromptRewardOf(std::string_view prompt);
  static void PayPromptReward(PromptReward kind);

  void ShowLoopDialog();
  // The host's SetAdTagToTrue message carries a text that means nothing.
  void SetAdTagToTrueMessage(const std::string& ignored);
  void ReadStorePlatform();
  engine::Routine ShowLoadingPanel(engine::Handle<engine::GameObject> panel);
  engine::GameObject* FindDialog(engine::Handle<engine::GameObject>& cache, std::string_view path,
                                 void (AdEmpty::*onNo)(), void (AdEmpty::*onYes)());
  void AwaitAnswer();
  void StopAwaitingAnswer();
  engine::Routine AnswerFailAfter(float seconds);

  static platformName platform;
  bool deletePreferences = false;  // every facade created wipes the whole preference store
  engine::Handle<engine::GameObject> loopDialog;
  engine::Handle<engine::GameObject> rewardDialog;
  engine::Handle<engine::GameObject> canvas;
  std::optional<engine::RoutineId> answerTimer;
};
