// Ad facade, reward side: the confirmation and loop dialogs, reward requests and the host's answer, and the
// time-out that answers "fail" for a request whose answer never comes.
#include "ads/ad_empty.h"

#include <array>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include "ads/advertising_system.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"

namespace {

constexpr char kDialogAward[] = "Reward";
constexpr char kFailAnswer[] = "fail";

void Hide(engine::GameObject* object) {
  if (object != nullptr) object->SetActive(false);
}

// Reward actions and end handlers are other screens' code: what one throws is logged, and the answer goes on,
// so the world runs again and every handler hears of it.
void RunGuarded(std::string_view what, const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    engine::Log::Exception(engine::Log::Format("ReceiveRewardFromAndroid: {0} threw: {1}", what, e.what()));
  } catch (...) {
    engine::Log::Exception(engine::Log::Format("ReceiveRewardFromAndroid: {0} threw", what));
  }
}

}  // namespace

void AdEmpty::ShowRewardPanel(const std::string& dialog, std::function<void()> action) {
  // Without real ads a build skips the dialog; the editor keeps it so the flow can be tried.
  if (dialog.empty() || (!AdTag && !engine().application().isEditor())) {
    engine().time().set_timeScale(0);
    onReward = std::move(action);
    ADShowReward(kDialogAward);
    return;
  }
  engine::Text* label = DialogText();
  if (label == nullptr) return;
  label->text = dialog;
  RewardDialog()->SetActive(true);
  onReward = std::move(action);
}

void AdEmpty::ShowRewardPanel(const std::string& dialog) {
  onReward = [kind = PromptRewardOf(dialog)] { PayPromptReward(kind); };
  engine::Text* label = DialogText();
  if (label == nullptr) return;
  label->text = dialog;
  RewardDialog()->SetActive(true);
  ADShowReward(kDialogAward);
}

AdEmpty::PromptReward AdEmpty::PromptRewardOf(std::string_view prompt) {
  static constexpr std::array<std::pair<std::string_view, PromptReward>, 8> kinds{{
      {"观看广告增加金币", PromptReward::Gold},
      {"观看广告增加生命值", PromptReward::Health},
      {"观看广告增加钻石", PromptReward::Diamonds},
      {"观看广告解锁皮肤", PromptReward::Skin},
      {"观看广告免费复活", PromptReward::Revive},
      {"观看广告解锁格子", PromptReward::Slot},
      {"观看广告解锁角色", PromptReward::Character},
      {"观看广告解锁地图", PromptReward::Map},
  }};
  for (const auto& [text, kind] : kinds) {
    if (prompt.find(text) != std::string_view::npos) return kind;
  }
  return PromptReward::None;
}

void AdEmpty::PayPromptReward(PromptReward kind) {
  // This game has no diamonds, skins, slots or characters, and its gold, health and missions are paid by
  // their own screens' actions: no prompt kind pays anything here.
  (void)kind;
}

void AdEmpty::ADShowReward(const std::string& award) {
  if (!AdTag) {
    engine::Log::Info("ADShowReward:" + award);
    ReceiveRewardFromAndroid(award);
    return;
  }
  if (!AdvertisingSystem::TryADShowReward(award)) {
    // The host never got the request, so no answer will come.
    ReceiveRewardFromAndroid(kFailAnswer);
    return;
  }
  AwaitAnswer();
}

void AdEmpty::ReceiveRewardFromAndroid(const std::string& rewardIndex) {
  StopAwaitingAnswer();
  // Only the exact text pays (nothing that contains "fail" can equal it).
  if (rewardIndex == kDialogAward && onReward) {
    // Taken out first, so an action that makes a new request keeps that request's action.
    std::function<void()> action = std::exchange(onReward, nullptr);
    RunGuarded("the reward action", action);
  }
  engine().time().set_timeScale(1);
  engine::Log::Info("激励视频播放结束回调");
  RewardVideoEndCallback.InvokeGuarded(
      [](const std::function<void()>& handler) { RunGuarded("an end handler", handler); });
}

void AdEmpty::AwaitAnswer() {
  StopAwaitingAnswer();
  if (rewardTimeoutSeconds > 0) answerTimer = StartCoroutine(AnswerFailAfter(rewardTimeoutSeconds));
}

void AdEmpty::StopAwaitingAnswer() {
  if (answerTimer) StopCoroutine(*std::exchange(answerTimer, std::nullopt));
}

engine::Routine AdEmpty::AnswerFailAfter(float seconds) {
  // Unscaled: the world is frozen while a dialog request waits.
  co_await engine::RealSeconds{seconds};
  answerTimer.reset();
  ReceiveRewardFromAndroid(kFailAnswer);
}

void AdEmpty::Btn_Yes() {
  engine().time().set_timeScale(0);
  engine::GameObject* dialog = RewardDialog();
  if (dialog == nullptr) return;
  dialog->SetActive(false);
  ADShowReward(kDialogAward);
}

void AdEmpty::Btn_No() { Hide(RewardDialog()); }

void AdEmpty::ShowLoopDialog() {
  if (engine().scenes().GetActiveScene().buildIndex == 0) return;
  ADShowNative(true);
  if (engine::GameObject* dialog = LoopDialog()) dialog->SetActive(true);
}

void AdEmpty::Btn_YesLoop() {
  engine().time().set_timeScale(0);
  engine::GameObject* dialog = LoopDialog();
  if (dialog == nullptr) return;
  dialog->SetActive(false);
  // The player watches for nothing; the answer only resumes the game.
  onReward = [] {};
  ADShowReward(kDialogAward);
}

void AdEmpty::Btn_NoLoop() {
  engine::GameObject* dialog = LoopDialog();
  if (dialog == nullptr) return;
  dialog->SetActive(false);
  ADShowChaPing();
}

engine::GameObject* AdEmpty::RewardDialog() {
  return FindDialog(rewardDialog, "CustomCanvas/Panel/RewardDialog", &AdEmpty::Btn_No, &AdEmpty::Btn_Yes);
}

engine::GameObject* AdEmpty::LoopDialog() {
  return FindDialog(loopDialog, "CustomCanvas/Panel/LoopDialog", &AdEmpty::Btn_NoLoop, &AdEmpty::Btn_YesLoop);
}

engine::GameObject* AdEmpty::FindDialog(engine::Handle<engine::GameObject>& cache, std::string_view path,
                                        void (AdEmpty::*onNo)(), void (AdEmpty::*onYes)()) {
  if (cache) return cache.get();
  AdEmpty* facade = Instance.get();
  if (facade == nullptr) return nullptr;
  engine::Transform* found = facade->transform().Find(path);
  if (found == nullptr) return nullptr;
  cache = &found->gameObject();
  // Wired once per dialog object: the facade's object, and with it the dialog, lives for the run.
  engine::Handle<AdEmpty> target = facade;
  for (const auto& [child, handler] : {std::pair{"Button_No", onNo}, std::pair{"Button_Yes", onYes}}) {
    engine::Transform* button = found->Find(child);
    auto* clickable = button == nullptr ? nullptr : button->gameObject().GetComponent<engine::Button>();
    if (clickable == nullptr) continue;
    // A copy: clang 14 cannot capture a structured binding.
    clickable->onClick.AddListener([target, run = handler] {
      if (target) (target.get()->*run)();
    });
  }
  return cache.get();
}

engine::Text* AdEmpty::DialogText() {
  engine::GameObject* dialog = RewardDialog();
  engine::Transform* label = dialog == nullptr ? nullptr : dialog->transform().Find("Text_Dialog");
  return label == nullptr ? nullptr : label->gameObject().GetComponent<engine::Text>();
}

engine::GameObject* AdEmpty::m_Canvas() {
  if (canvas) return canvas.get();
  if (engine::Transform* child = transform().Find("CustomCanvas")) {
    canvas = &child->gameObject();
  } else {
    canvas = engine().FindWithTag("CustomCanvas");
  }
  return canvas.get();
}
