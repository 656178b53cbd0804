// The one controller of the mission scene: activates the mission's content from the save, owns the HUD panel
// switch, watches the player's hit points (the low-health refill offer, the loss), detects the objective and
// end-zone wins, pays the reward into the save, unlocks the next mission and freezes the world on the end
// screens. The timed HUD effects (game_manager_effects.cpp) are its routines; the kit hooks and the end-zone
// script write its counters and flags. One per mission scene, reached through `Instance`.
//
// Each frame, also while the world is frozen: start hint, loss check, low-health offer and health bar, win
// check, grenade counter, consumption of a watched reward video.
#pragma once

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

  void Awake() override;
  void Start() override;
  void Update() override;

  // Hides the pause, offer, settings, objective, end, loading and tutorial panels, then shows `activeMenu`.
  // The play HUD is not among the hidden ones.
  void EnablePanel(engine::GameObject* activeMenu);
  void EnablePanel(const engine::Handle<engine::GameObject>& activeMenu) { EnablePanel(activeMenu.get()); }

  void CalculateReward();
  void CalculateEnemyKilled();
  void CalculateEnemyKilledGameOver();
  void RefillHealth();
  void MultiplyReward();

  // Tutorial page step: the first N calls show pages 0 to N-1, the next one closes the tutorial and resumes
  // the world.
  void NextTutorial();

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

  bool endZonePaid_ = false;
};
