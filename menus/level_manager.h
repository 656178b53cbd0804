// The mission list of the missions tab: each child of the mission panel is a mission button with a
// "LockImage" child. Choosing an unlocked mission shows its description and highlight and makes Start
// usable; Start loads the mission scene, which plays `currentLevel` of the record.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/button.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/slider.h"

class LevelManager : public engine::Component {
 public:
  engine::Handle<engine::GameObject> levelSelectionPanel;                // child i is mission i
  std::vector<engine::Handle<engine::GameObject>> description;           // one per mission
  std::vector<engine::Handle<engine::GameObject>> selectedMissionImage;  // one per mission
  engine::Handle<engine::Button> selectButton;  // usable only while an unlocked mission is chosen
  engine::Handle<engine::GameObject> loadingPanel;
  engine::Handle<engine::Slider> loadingSlider;

  // Lock images show the unlock bits as of this moment; unlocking later leaves them until the menu opens
  // again.
  void InitLevelButton();
  // The unlock bit is tested at the moment of the click.
  void OnLevelSelect(int currentIndex);
  void OnStartButton();
  void OnBackButton();
  void DisableAllDescriptions();
  void DisableAllSelectedMissionImages();

  void Start() override;

 private:
  engine::Routine LoadAsynchronously(std::string sceneName);
};
