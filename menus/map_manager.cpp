// Map selection: the map buttons, the choice, and the load of the mission scene for map 0.
#include "menus/map_manager.h"

#include "core/load_asynchronously.h"
#include "core/save_manager.h"
#include "menus/menu_list.h"
#include "menus/menu_services.h"
#include "platform/engine/engine.h"

namespace {
// Attaches a click listener to each map button, stores the chosen map in the shared save record
// and loads the mission scene when that map is 0. The same record is read again during the load,
// so a later choice affects a load already under way.
constexpr char kMissionScene[] = "GamePlay";
}

void MapManager::Start() { InitMap(); }

void MapManager::InitMap() { menus::AddListListeners(mapContentPanel, *this, &MapManager::OnMapSelect); }

void MapManager::OnMapSelect(int currentIndex) {
  menus::PlayClick();
  menus::HideBannerIfShown();
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  // Set before the coroutine starts, because the load's own condition reads currentMap.
  saves->state.currentMap = currentIndex;
  if (saves->state.currentMap == 0) StartCoroutine(LoadAsynchronously(kMissionScene));
}

void MapManager::OnBackButton() {
  menus::PlayClick();
  EnablePanel(weaponSelectionPanel);
}

void MapManager::EnablePanel(const engine::Handle<engine::GameObject>& activeMenu) {
  menus::SwitchPanels({weaponSelectionPanel, mapSelectionPanel}, activeMenu);
}

engine::Routine MapManager::LoadAsynchronously(std::string sceneName) {
  // The condition captures nothing and looks the save manager up at each call, so it turns false
  // if another map is chosen or the manager is gone.
  return ::LoadAsynchronously(engine(), std::move(sceneName), loadingPanel, loadingBar, [] {
    SaveManager* saves = menus::Saves();
    return saves != nullptr && saves->state.currentMap == 0;
  });
}
