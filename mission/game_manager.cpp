/*
 * Runs a mission by polling: each frame it compares the player, the objective flag, the end-zone
 * flag and the reward-video flag with its own latches, and acts on changes. A win by either route
 * goes through PayReward, which puts the gold in the save and then schedules the end panel and the
 * freeze; a loss schedules them directly. The latches matter because the conditions stay true on
 * later frames and would otherwise pay or schedule again. Only the registered instance does this
 * work, and it stops once the scene is being left.
 */
#include "mission/game_manager.h"

#include <string>

#include "ads/video_ads_manager.h"
#include "core/save_manager.h"
#include "mission/objective_manager.h"
#include "mission/scene_instance.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/kit/shooter_player.h"
#include "platform/minimap/minimap_pin.h"

engine::Handle<GameManager> GameManager::Instance;

namespace {

SaveState* State() {
  SaveManager* save = SaveManager::Instance.get();
  return save != nullptr ? &save->state : nullptr;
}

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}

}  // namespace

void GameManager::Awake() {
  // A duplicate stops here, before it can switch any panels or read the save.
  if (!mission::RegisterSceneInstance(Instance, *this)) return;
  EnablePanel(gamePlayPanel);
  _audio = GetComponent<engine::AudioSource>();
  SaveState* state = State();
  // Shown, not moved: the slider's own handler would save the record again.
  if (engine::Slider* slider = mouseSensitivitySlider.get(); slider != nullptr && state != nullptr) {
    slider->SetValueWithoutNotify(state->mouseSensitivity);
  }
}

void GameManager::Start() {
  // A duplicate lives on until the end of its first frame; it must not touch the mission meanwhile.
  if (Instance.get() != this) return;
  ActivateMission();
  EnablePanel(tutorialPanel);
  // Arms the start hint, which Update spends on its first pass in the end-zone mission.
  isRunOneTime = true;
  if (currentLevel() == kEndZoneMission) return;
  engine::GameObject* document = engine().Find("ImportantDocument");
  mapMarker = document != nullptr ? document->GetComponent<minimap::MinimapPin>() : nullptr;
}

int GameManager::currentLevel() const {
  const SaveState* state = State();
  return state != nullptr ? state->currentLevel : 0;
}

void GameManager::ActivateMission() {
  // Every root is switched off first, so whatever the scene left active, only the chosen mission
  // remains.
  for (const auto& root : missions) mission::ShowObject(root, false);
  int level = currentLevel();
  if (level < 0 || level >= static_cast<int>(missions.size())) {
    // A stored index from elsewhere: play the first mission rather than none.
    engine::Log::Error(engine::Log::Format("GamePlay: mission {0} has no content root; playing mission 0",
                                           std::to_string(level)));
    // Only the local index changes. With five missions and a stored 7, root 0 is shown while
    // currentLevel() still returns 7.
    level = 0;
  }
  if (!missions.empty()) mission::ShowObject(missions[static_cast<size_t>(level)], true);
}

void GameManager::Update() {
  // Once restart or home has started the load, the mission is over: no offer, end panel or freeze may
  // come over the loading screen or into the next scene.
  if (Instance.get() != this || leaving_) return;
  if (currentLevel() == kEndZoneMission && isRunOneTime) {
    StartCoroutine(ShowHint());
    isRunOneTime = false;
  }
  CheckGameOver();
  UpdatePlayerHealth();
  CheckGameWin();
  UpdateGrenadeCounter();
  ConsumeRewardVideo();
}

void GameManager::EnablePanel(engine::GameObject* activeMenu) {
  for (auto* panel : {&pausePanel, &adDialogBox, &settingsPanel, &objectivePanel, &gameOverPanel,
                      &gameWinPanel, &loadingPanel, &tutorialPanel, &grenadeVideoPanel}) {
    mission::ShowObject(*panel, false);
  }
  if (activeMenu != nullptr) activeMenu->SetActive(true);
}

void GameManager::CheckGameOver() {
  kit::ShooterPlayer* player = shooterPlayer.get();
  // `isGameOver` latches the loss; without it the end would be scheduled again on every frame the
  // player stays dead.
  if (player == nullptr || player->hitPoints >= kDeadBelow || isGameOver) return;
  isGameOver = true;
  ScheduleEnd("GameOver");
}

void GameManager::UpdatePlayerHealth() {
  kit::ShooterPlayer* player = shooterPlayer.get();
  if (player == nullptr) return;
  const float hitPoints = player->hitPoints;
  // Hit points of 30 or 1.5 bring the offer, 31 or 1 do not. The test repeats each frame, so the
  // dialog and the freeze are reapplied until the hit points leave this range or `isVideoCancel`
  // is set.
  if (hitPoints <= kLowHealth && hitPoints > kDeadBelow && !isVideoCancel) {
    EnablePanel(adDialogBox);
    SetTimeScale(0);
  }
  if (engine::Slider* slider = healthSlider.get()) slider->set_value(hitPoints);
}

void GameManager::CheckGameWin() {
  ObjectiveManager* objectives = ObjectiveManager::Instance.get();
  const bool documentTaken = objectives != nullptr && objectives->isPickedUp;
  // The objective win needs the document taken and no object tagged "Flesh" left. The tag search
  // comes last, so it runs only while the document is held and the win is still open.
  if (!isGameWin && documentTaken && engine().FindWithTag("Flesh") == nullptr) WinByObjective();
  if (isGameEnded) WinByEndZone();
}

void GameManager::WinByObjective() {
  isGameWin = true;
  SaveManager* save = SaveManager::Instance.get();
  if (save != nullptr) {
    const int level = currentLevel();
    // Winning the first mission also unlocks weapon 1.
    if (level == 0) {
      save->UnlockWeapon(1);
      save->Save();
    }
    if (!save->isLevelUnlocked(level + 1)) save->UnlockLevel(level + 1);
  }
  // Comes after the unlocks, so the save inside PayReward is made with the next mission already
  // unlocked.
  PayReward();
}

void GameManager::WinByEndZone() {
  // Cleared even when the mission has already paid, so a repeated entry is consumed rather than
  // tested again every frame.
  isGameEnded = false;
  // The end zone sets the flag on every entry; the mission pays once.
  if (endZonePaid_) return;
  endZonePaid_ = true;
  PayReward();
}

void GameManager::PayReward() {
  if (SaveManager* save = SaveManager::Instance.get()) {
    save->AddGold(currentReward);
    save->Save();
  }
  CalculateReward();
  CalculateEnemyKilled();
  // Opens the one-time multiplier only now that the base reward has been paid.
  rewardMultipliable_ = true;
  ScheduleEnd("GameWin");
}

// The panel is invoked by name, so the string must match a registered operation. At game time 20
// the panel is due at 20.5 and the freeze at 21, which is also recorded in `endFreezeAt_`.
void GameManager::ScheduleEnd(const char* panelOperation) {
  Invoke(panelOperation, kEndPanelDelay);
  Invoke("TimeScale", kFreezeDelay);
  endFreezeAt_ = engine().time().timeAsDouble() + kFreezeDelay;
}

void GameManager::UpdateGrenadeCounter() {
  // A missing arsenal shows as 0 grenades.
  kit::ShooterArsenal* arsenal = playerWeap.get();
  SetText(grenadeCounterText, " " + std::to_string(arsenal != nullptr ? arsenal->GetGrenadeAmount() : 0));
}

void GameManager::ConsumeRewardVideo() {
  VideoAdsManager* videos = VideoAdsManager::Instance.get();
  if (videos == nullptr) return;
  // Each purpose is spent with its reward, so a later video is never paid for it again.
  if (videos->isVideoWatched && isRefillVideo) {
    videos->isVideoWatched = false;
    isRefillVideo = false;
    RefillHealth();
    SetTimeScale(1);
  }
  // The refill branch above clears the watched flag, so even with both purposes set one video
  // grants only the refill, and the multiplier waits for another.
  if (videos->isVideoWatched && isMulitplyReward) {
    videos->isVideoWatched = false;
    isMulitplyReward = false;
    MultiplyReward();
    SetTimeScale(1);
  }
}

void GameManager::GameOver() { EnablePanel(gameOverPanel); }
void GameManager::GameWin() { EnablePanel(gameWinPanel); }
void GameManager::TimeScale() { SetTimeScale(0); }
void GameManager::SetTimeScale(float scale) { engine().time().set_timeScale(scale); }

void GameManager::CalculateReward() { SetText(totalRewardText, "总分:" + std::to_string(currentReward)); }

void GameManager::CalculateEnemyKilled() {
  SetText(enemyKilledText, "杀死敌人数:" + std::to_string(enemyKilled));
}

void GameManager::CalculateEnemyKilledGameOver() {
  SetText(enemyKilledText, "杀死敌人数: " + std::to_string(enemyKilled));
}

void GameManager::RefillHealth() {
  // Refills to the player's own maximum, which lifts the hit points out of the low-health range if
  // that maximum is above 30.
  if (kit::ShooterPlayer* player = shooterPlayer.get()) player->hitPoints = player->maximumHitPoints;
  ReturnToPlay();
}

void GameManager::MultiplyReward() {
  if (SaveManager* save = SaveManager::Instance.get()) {
    // The base reward was already paid at the win, so adding it once more makes the total double:
    // 700 paid, 700 added, 1400 in all. Doubling `currentReward` before this line would pay 2100
    // instead.
    save->AddGold(currentReward);
    save->Save();
  }
  currentReward *= 2;
}
