// The map list of the missions tab: each child of the map panel is a map button; choosing map 0 loads the
// mission scene at once, any other map is only remembered in the record (not saved).
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/slider.h"

class MapManager : public engine::Component {
 public:
  engine::Handle<engine::GameObject> mapContentPanel;  // child i is map i and carries a button
  engine::Handle<engine::GameObject> weaponSelectionPanel;
  engine::Handle<engine::GameObject> mapSelectionPanel;
  engine::Handle<engine::GameObject> loadingPanel;
  engine::Handle<engine::Slider> loadingBar;

  void InitMap();
  void OnMapSelect(int currentIndex);
  void OnBackButton();
  void EnablePanel(const engine::Handle<engine::GameObject>& activeMenu);

  void Start() override;

 private:
  // The panel and the bar follow the load only while map 0 stays the chosen map.
  engine::Routine LoadAsynchronously(std::string sceneName);
};
