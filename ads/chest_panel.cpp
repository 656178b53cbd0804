// Chest panel: taps, the trailing bar, the reward-video request at a quarter, the opening at the top and the
// reward tip.
#include "ads/chest_panel.h"

#include <algorithm>

#include "ads/ad_empty.h"
#include "ads/ad_module_manager.h"
#include "ads/chest_animator.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"

namespace Lumo::AdModule {

// Runs one showing of the chest as a chase: taps and the end of a video move a target, and
// FixedUpdate makes the bar follow it. The thresholds are tested against the bar, so a tap takes
// effect with a delay. From zero, 40 taps of 0.025 would fill the target if it never fell.
// OnEnable starts a showing afresh, and two flags then keep the video request and the opening from
// repeating.
void ChestPanel::OpenChest() {
  hitTimer = 0;
  fillAmountTarget = std::min(fillAmountTarget + kTapStep, 1.0f);
}

void ChestPanel::SetFillAmountTarget() { fillAmountTarget = 1; }

void ChestPanel::ClosePanel() {
  if (TipRewardPanel) TipRewardPanel->SetActive(false);
  gameObject().SetActive(false);
}

void ChestPanel::OnEnable() {
  engine::Handle<ChestPanel> self = this;
  const std::pair<engine::Button*, void (ChestPanel::*)()> bindings[] = {
      {openChestButton.get(), &ChestPanel::OpenChest}, {okButton.get(), &ChestPanel::ClosePanel}};
  for (auto [button, handler] : bindings) {
    if (button == nullptr) continue;
    // OnEnable runs at each showing; without clearing, a second showing would count every tap
    // twice. Listeners added elsewhere go too.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, handler = handler] {
      if (self) (self.get()->*handler)();
    });
  }
  if (engine::Image* bar = progressBar.get()) {
    // A scene file cannot name an image's kind (its "type" key names the component), so the bar says it here.
    bar->type = engine::Image::Type::Filled;
    bar->set_fillAmount(0);
  }
  chestIsOpen = false;
  rewardVideoPlayed = false;
  fillAmountTarget = 0;
  hitTimer = 0;
  // Sampled once per showing: a later change of the source flag does not reach a panel already on
  // screen.
  if (engine().application().isEditor()) {
    adTag = AdModuleManager::Instance().debugAdTag;
  } else {
    adTag = AdEmpty::Instance && AdEmpty::Instance->AdTag;
  }
}

void ChestPanel::FixedUpdate() {
  const float dt = engine().time().fixedDeltaTime();
  FollowTarget(dt);
  LetTargetFall(dt);
  const float fill = progressBar ? progressBar->fillAmount : 0;
  if (fill >= kVideoFill && !rewardVideoPlayed && adTag) AskForVideo();
  if (fill >= kOpenFill && !chestIsOpen) Open();
}

void ChestPanel::FollowTarget(float dt) {
  engine::Image* bar = progressBar.get();
  if (bar == nullptr) return;
  const float fill = bar->fillAmount;
  // Closes 10 * dt of the gap: at dt 0.02 a fifth, so with the target at 0.5 the bar goes 0, 0.1,
  // 0.18. The cap prevents overshoot when dt exceeds 0.1. The bar only creeps up on its target,
  // hence an opening threshold below 1.
  bar->set_fillAmount(fill + (fillAmountTarget - fill) * std::min(1.0f, 10 * dt));
  if (ChestAnimator* anim = chestAnim.get()) anim->speed = PlaybackSpeedFor(bar->fillAmount);
}

float ChestPanel::PlaybackSpeedFor(float fill) {
  if (fill < 0.25f) return 1;
  if (fill < 0.5f) return 1.5f;
  if (fill < 0.75f) return 2;
  return 2.5f;
}

void ChestPanel::LetTargetFall(float dt) {
  hitTimer += dt;
  // A target of 0.5 left alone for one second past the hold drops to 0.49. Opening the chest ends
  // the fall.
  if (hitTimer > kHoldSeconds && !chestIsOpen) {
    fillAmountTarget = std::max(fillAmountTarget - kFallPerSecond * dt, 0.0f);
  }
}

void ChestPanel::AskForVideo() {
  // Subscribed before the request, so that an end reported during the call is not missed.
  SubscribeToVideoEnd();
  AdModuleManager& manager = AdModuleManager::Instance();
  const auto& app = engine().application();
  const bool adsAllowed =
      (app.platform() == engine::RuntimePlatform::Android && manager.EnableAD) || app.isEditor();
  if (!adsAllowed) {
    // Not remembered as asked, so this repeats on every step while the bar stays at or above a quarter.
    engine::Log::Info(engine::Log::Format("未启用广告 EnableAD:{0}", manager.EnableAD ? "True" : "False"));
    return;
  }
  if (AdEmpty* facade = AdEmpty::Instance.get()) facade->ADShowReward(kRewardAward);
  // Set even when no facade exists, so that case is not retried during this showing.
  rewardVideoPlayed = true;
}

void ChestPanel::SubscribeToVideoEnd() {
  // AskForVideo can repeat on successive steps; without this, listeners would pile up.
  Unsubscribe();
  AdEmpty* facade = AdEmpty::Instance.get();
  if (facade == nullptr) return;
  engine::Handle<ChestPanel> self = this;
  subscribedFacade_ = facade;
  videoEndListener_ = facade->RewardVideoEndCallback.AddListener([self] {
    if (self) self->SetFillAmountTarget();
  });
}

void ChestPanel::Unsubscribe() {
  // Removes from the facade that was subscribed to, which need not be the current Instance.
  if (AdEmpty* facade = subscribedFacade_.get(); facade != nullptr && videoEndListener_) {
    facade->RewardVideoEndCallback.RemoveListener(*videoEndListener_);
  }
  subscribedFacade_ = nullptr;
  videoEndListener_.reset();
}

void ChestPanel::OnDestroy() { Unsubscribe(); }

void ChestPanel::Open() {
  // Set before the reward runs, so no later step of this showing pays again.
  chestIsOpen = true;
  if (videoRewardAction) videoRewardAction();
  StartCoroutine(ShowTipPanel());
}

engine::Routine ChestPanel::ShowTipPanel() {
  co_await engine::Seconds{0.5f};
  // Looked up after the wait, since the tip may be destroyed in that half second.
  engine::GameObject* tip = TipRewardPanel.get();
  if (tip == nullptr) co_return;
  tip->SetActive(true);
  if (rewardString.empty()) co_return;
  engine::Transform* label = tip->transform().Find("RewardText");
  auto* text = label == nullptr ? nullptr : label->gameObject().GetComponent<engine::Text>();
  if (text != nullptr) text->text = rewardString;
}

}  // namespace Lumo::AdModule
