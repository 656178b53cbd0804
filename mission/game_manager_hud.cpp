// The mission controller's HUD handlers: pause menu, settings, objective screen, hints, tutorial pages, the
// low-health and grenade-video offers, the reward multiplier, and restart and home through the loading
// screen. Handlers run in one order: panels, click, then the native ad.
#include <cmath>
#include <utility>

#include "ads/ad_empty.h"
#include "ads/video_ads_manager.h"
#include "core/load_asynchronously.h"
#include "core/save_manager.h"
#include "core/settings_sliders.h"
#include "core/sound_manager.h"
#include "mission/game_manager.h"
#include "mission/scene_instance.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_traits.h"

namespace {

// The run-long services live in the start-up scene; a mission scene loaded on its own skips their steps.
void PlayClick() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayButtonSound();
}

void AskNativeAd() {
  if (AdEmpty* facade = AdEmpty::Instance.get()) facade->ADShowNative(true);
}

void SetVideoWatched() {
  if (VideoAdsManager* videos = VideoAdsManager::Instance.get()) videos->isVideoWatched = true;
}

// Stores one setting of the record and saves at once; false without a save manager.
bool StoreSetting(float SaveState::*setting, float value) {
  SaveManager* save = SaveManager::Instance.get();
  if (save == nullptr) return false;
  save->state.*setting = value;
  save->Save();
  return true;
}

}  // namespace

void GameManager::EnablePanel(const std::string& activeMenuPath) {
  engine::GameObject* panel = engine().FindPath(activeMenuPath, true);
  if (panel == nullptr) throw engine::FieldError("no object at " + activeMenuPath);
  EnablePanel(panel);
}

void GameManager::OnPauseButton() {
  PlayClick();
  mission::ShowObject(gamePause, true);
  EnablePanel(pausePanel);
  FreezeAfter(kPauseFreezeDelay);
  AskNativeAd();
}

void GameManager::OnPausePanel() {
  PlayClick();
  EnablePanel(pausePanel);
  AskNativeAd();
}

void GameManager::OnSettingsPanel() {
  PlayClick();
  EnablePanel(settingsPanel);
  ShowStoredSettings();
  AskNativeAd();
}

void GameManager::OnObjectiveButton() {
  PlayClick();
  EnablePanel(objectivePanel);
  FreezeAfter(kObjectiveFreezeDelay);
  AskNativeAd();
}

void GameManager::OnResumeButton() {
  SetTimeScale(1);
  WithdrawHudFreezes();
  PlayClick();
  mission::ShowObject(gamePause, false);
  EnablePanel(gamePlayPanel);
}

void GameManager::OnRestartButton() { LeaveMission(LoadAsynchronously()); }

void GameManager::OnHomeButton() { LeaveMission(LoadAsynchronously("MainMenu")); }

void GameManager::OnHintsEnableButton() {
  SetTimeScale(1);
  WithdrawHudFreezes();
  StartCoroutine(DisplayHint());
  EnablePanel(gamePlayPanel);
}

void GameManager::OnCloseButton() {
  isVideoCancel = true;
  ReturnToPlay();
}

void GameManager::OnRefillHealthButton() {
  PlayClick();
  AdEmpty* facade = AdEmpty::Instance.get();
  if (facade == nullptr) return;
  // The reward may come after this mission has ended; then it is nobody's.
  facade->ShowRewardPanel("", [self = engine::Handle<GameManager>(this)] {
    if (!self) return;
    SetVideoWatched();
    self->isRefillVideo = true;
  });
}

void GameManager::WatchHealthVideo() { GrantVideoReward(true); }
void GameManager::WatchGrenadeVideo() { GrantVideoReward(false); }

void GameManager::OnCancelGrenadeVideo() {
  PlayClick();
  ReturnToPlay();
}

void GameManager::OnMultiplayRewardButton() {
  if (!rewardMultipliable_ || leaving_) return;
  rewardMultipliable_ = false;
  PlayClick();
  SetVideoWatched();
  isMulitplyReward = true;
  SetTimeScale(0);
}

void GameManager::OnSkipButton() {
  const int pages = static_cast<int>(tutorialImages.size());
  if (j > pages) {
    EnablePanel(gamePlayPanel);
    return;
  }
  // Skipping the tutorial must not leave the world frozen by it.
  j = pages + 1;
  ReturnToPlay();
}

void GameManager::OnSetQuality(float qualityIndex) {
  if (!StoreSetting(&SaveState::quality, qualityIndex)) return;
  // The stored value's integer part names the level.
  engine().application().SetQualityLevel(static_cast<int>(std::trunc(qualityIndex)));
}

void GameManager::OnMusicButton(float volume) {
  if (StoreSetting(&SaveState::musicLevel, volume) && _audio) _audio->set_volume(volume);
}

void GameManager::OnSoundButton(float volume) {
  if (!StoreSetting(&SaveState::soundLevel, volume)) return;
  if (SoundManager* sound = SoundManager::Instance.get(); sound != nullptr && sound->_sound) {
    sound->_sound->set_volume(volume);
  }
}

void GameManager::OnMouseSensitivitySlider(float val) { StoreSetting(&SaveState::mouseSensitivity, val); }

void GameManager::NextTutorial() {
  const int pages = static_cast<int>(tutorialImages.size());
  if (j > pages) return;
  if (j == pages) {
    ReturnToPlay();
  } else {
    for (const auto& page : tutorialImages) mission::ShowObject(page, false);
    mission::ShowObject(tutorialImages[static_cast<size_t>(j)], true);
  }
  ++j;
}

engine::Routine GameManager::LoadAsynchronously(std::string sceneName) {
  return ::LoadAsynchronously(engine(), std::move(sceneName), loadingPanel, loadingSlider);
}

engine::Routine GameManager::LoadAsynchronously() {
  return ::LoadAsynchronously(engine(), loadingPanel, loadingSlider);
}

void GameManager::FreezeAfter(float delay) {
  if (!leaving_) Invoke("TimeScale", delay);
}

void GameManager::ReturnToPlay() {
  SetTimeScale(1);
  WithdrawHudFreezes();
  EnablePanel(gamePlayPanel);
}

void GameManager::WithdrawHudFreezes() {
  CancelInvoke("TimeScale");
  // The end screens still freeze when their sequence says.
  const double now = engine().time().timeAsDouble();
  if (endFreezeAt_ > now) Invoke("TimeScale", static_cast<float>(endFreezeAt_ - now));
}

void GameManager::GrantVideoReward(bool refill) {
  SetTimeScale(1);
  WithdrawHudFreezes();
  PlayClick();
  SetVideoWatched();
  isRefillVideo = refill;
  EnablePanel(gamePlayPanel);
}

void GameManager::LeaveMission(engine::Routine load) {
  // One load: a second press while the first runs would start the next scene twice.
  if (leaving_) return;
  SetTimeScale(1);
  // Every pending freeze and end panel goes: the one would hand the next scene a frozen world, the other
  // would hide the loading screen.
  CancelInvoke();
  leaving_ = true;
  PlayClick();
  StartCoroutine(std::move(load));
  AskNativeAd();
}

void GameManager::ShowStoredSettings() {
  if (SaveManager* save = SaveManager::Instance.get()) {
    ::ShowStoredSettings(save->state, {qualitySlider, musicSlider, soundSlider, mouseSensitivitySlider});
  }
}
