// Stand-in controller of the "MainMenu" and "GamePlay" scenes until their own controllers arrive: a control
// that plays the click and loads another scene (or reloads this one) through the shared loading routine.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/slider.h"

class ScenePlaceholder : public engine::Component {
 public:
  std::string sceneName;                            // what OnLoadButton loads
  engine::Handle<engine::GameObject> loadingPanel;  // hidden until a load starts
  engine::Handle<engine::Slider> loadingSlider;

  void OnLoadButton();
  void OnRestartButton();

 private:
  void PlayClick();
};
