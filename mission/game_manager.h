// The one controller of the mission scene: activates the mission's content from the save, owns the HUD panel
// switch, watches the player's hit points (the low-health refill offer, the loss), detects the objective and
// end-zone wins, pays the reward into the save, unlocks the next mission and freezes the world on the end
// screens. The HUD's handlers (game_manager_hud.cpp) and the timed HUD effects (game_manager_effects.cpp) are
// its operations; the kit hooks and the end-zone script write its counters and flags. One per mission scene,
// reached through `Instance`.
//
// Each frame, also while the world is frozen: start hint, loss check, low-health offer and health bar, win
// check, grenade counter, consumption of a watched reward video.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/slider.h"
#include "platform/engine/text.h"

namespace kit {
class ShooterArsenal;
class ShooterPlayer;
}  // namespace kit
namespace minimap {
class MinimapPin;
}

class GameManager : public engine::Component {
 public:
  static engine::Handle<GameManager> Instance;

  // The mission index whose first frame shows the start hint, and which has no document.
  static constexpr int kEndZoneMission = 4;
  static constexpr int kRewardPerKill = 100;
  static constexpr float kLowHealth = 30.0f;
  static constexpr float kDeadBelow = 1.0f;
  static constexpr float kEndPanelDelay = 0.5f;
  static constexpr float kFreezeDelay = 1.0f;
  // The pause menu and the objective screen let the world run this long before it freezes.
  static constexpr float kPauseFreezeDelay = 0.5f;
  static constexpr float kObjectiveFreezeDelay = 0.3f;

  bool isGameWin = false;
  bool isGameOver = false;
  bool isRunOneTime = true;
  int j = 0;  // next tutorial page
  engine::Handle<engine::AudioSource> _audio;
  engine::Handle<engine::Slider> healthSlider;
  engine::Handle<engine::Slider> mouseSensitivitySlider;
  engine::Handle<engine::Slider> loadingSlider;
  engine::Handle<engine::Text> totalRewardText;
  engine::Handle<engine::Text> enemyKilledText;
  engine::Handle<engine::Text> grenadeCounterText;
  engine::Handle<engine::GameObject> gamePlayPanel;
  engine::Handle<engine::GameObject> gamePause;
  engine::Handle<engine::GameObject> pausePanel;
  engine::Handle<engine::GameObject> settingsPanel;
  engine::Handle<engine::GameObject> gameOverPanel;
  engine::Handle<engine::GameObject> gameWinPanel;
  engine::Handle<engine::GameObject> loadingPanel;
  engine::Handle<engine::GameObject> achievementUnlockedImageObject;
  engine::Handle<engine::GameObject> tutorialPanel;
  engine::Handle<engine::GameObject> objectivePanel;
  engine::Handle<engine::GameObject> shotStatusFloatingTextObject;
  engine::Handle<engine::GameObject> shotStatusVibratingTextObject;
  engine::Handle<engine::GameObject> hints;
  engine::Handle<engine::GameObject> showHintText;
  engine::Handle<minimap::MinimapPin> mapMarker;
  engine::Handle<engine::GameObject> adDialogBox;
  std::vector<engine::Handle<engine::GameObject>> tutorialImages;
  std::vector<engine::Handle<engine::GameObject>> missions;
  engine::Handle<kit::ShooterPlayer> shooterPlayer;
  engine::Handle<kit::ShooterArsenal> playerWeap;
  int currentReward = 0;
  int enemyKilled = 0;
  bool isRefillVideo = false;
  bool isMulitplyReward = false;
  bool isGameEnded = false;
  bool isHintButtonPressed = true;
  bool isVideoCancel = false;
  // Ours: the settings panel's other three sliders, which show the stored values whenever the panel opens
  // like the sensitivity slider, and the grenade-video dialog, hidden by EnablePanel like every HUD panel.
  engine::Handle<engine::Slider> qualitySlider;
  engine::Handle<engine::Slider> musicSlider;
  engine::Handle<engine::Slider> soundSlider;
  engine::Handle<engine::GameObject> grenadeVideoPanel;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Hides the pause, offer, settings, objective, end, loading, tutorial and grenade-video panels, then shows
  // `activeMenu`. The play HUD is not among the hidden ones.
  void EnablePanel(engine::GameObject* activeMenu);
  void EnablePanel(const engine::Handle<engine::GameObject>& activeMenu) { EnablePanel(activeMenu.get()); }
  // The form a button calls with the panel's path (inactive objects included); an unknown path throws
  // engine::FieldError.
  void EnablePanel(const std::string& activeMenuPath);

  void CalculateReward();
  void CalculateEnemyKilled();
  void CalculateEnemyKilledGameOver();
  void RefillHealth();
  void MultiplyReward();

  // HUD handlers (game_manager_hud.cpp). Every way back to play withdraws the freezes the pause menu and the
  // objective screen still have pending (an end sequence keeps its own); restart and home withdraw every
  // pending invoke and end the mission's checks, so nothing freezes the next scene or covers the loading
  // screen.
  void OnPauseButton();
  void OnPausePanel();
  void OnSettingsPanel();
  void OnObjectiveButton();
  void OnResumeButton();
  void OnRestartButton();
  void OnHomeButton();
  void OnHintsEnableButton();
  void OnCloseButton();
  void OnRefillHealthButton();
  void WatchHealthVideo();
  void WatchGrenadeVideo();
  void OnCancelGrenadeVideo();
  // Once per win: a press before the win's pay or after the first does nothing.
  void OnMultiplayRewardButton();
  // Back to play; from the tutorial it closes the tutorial as its last page does.
  void OnSkipButton();
  void OnSetQuality(float qualityIndex);
  void OnMusicButton(float volume);
  void OnSoundButton(float volume);
  void OnMouseSensitivitySlider(float val);
  // Tutorial page step: the first N calls show pages 0 to N-1, the next one closes the tutorial and resumes
  // the world.
  void NextTutorial();
  // Loads `sceneName` (or reloads the active scene) under the loading panel, shown over whatever is up.
  engine::Routine LoadAsynchronously(std::string sceneName);
  engine::Routine LoadAsynchronously();

  // Effects (game_manager_effects.cpp).
  void ShowShotStatus();
  void BodyShotStatus();
  engine::Routine VibratingText();
  engine::Routine FloatingText();
  engine::Routine ShowHint();
  engine::Routine DisplayHint();
  engine::Routine BlinkObj();
  engine::Routine DeScale();
  engine::Routine StartWaitTime(float time);

  // Run only through the delayed invoke by name ("GameOver", "GameWin", "TimeScale").
  void GameOver();
  void GameWin();
  void TimeScale();

  // The mission index from the save (0 without a save manager).
  int currentLevel() const;

 private:
  void ActivateMission();
  void CheckGameOver();
  void UpdatePlayerHealth();
  void CheckGameWin();
  void WinByObjective();
  void WinByEndZone();
  void PayReward();
  void ScheduleEnd(const char* panelOperation);
  void UpdateGrenadeCounter();
  void ConsumeRewardVideo();
  void SetMarkerScale(float scale);
  void SetTimeScale(float scale);
  void FreezeAfter(float delay);
  void ReturnToPlay();
  void WithdrawHudFreezes();
  // The watched flag with its purpose (refill or none), granted without a video, and back to play.
  void GrantVideoReward(bool refill);
  void LeaveMission(engine::Routine load);
  void ShowStoredSettings();

  bool endZonePaid_ = false;
  // Game time at which the end sequence's freeze is due; earlier than now when none is pending.
  double endFreezeAt_ = -1;
  bool rewardMultipliable_ = false;  // a win has paid and its multiplier is unused
  bool leaving_ = false;             // restart or home has started the next scene's load
};
