// Type registrations of menus/.
#include "menus/menu_types.h"

#include <string>

#include "menus/level_manager.h"
#include "menus/main_menu_manager.h"
#include "menus/map_manager.h"
#include "menus/selection_panel_manager.h"
#include "menus/weapon_manager.h"
#include "platform/engine/type_registry.h"

namespace {

// The public part; RegisterMenuTypes, which the controllers let in, adds the private one.
engine::TypeBuilder<MainMenuManager> RegisterMainMenuManager(engine::TypeRegistry& registry) {
  using M = MainMenuManager;
  // Gives the type registry text names for the fields and methods of the five menu controllers.
  // Each helper registers one or two types as a chain of Field and Operation calls, and
  // RegisterMenuTypes runs all the helpers. Two helpers return their builder so that
  // RegisterMenuTypes can add more entries to the same type. The compiler checks the member
  // pointers but not the strings: renaming a member breaks the build here, while a mistyped string
  // still builds and registers a different name.
  return registry.Register<M>("MainMenuManager")
      .Field("qualitySlider", &M::qualitySlider)
      .Field("soundSlider", &M::soundSlider)
      .Field("musicSlider", &M::musicSlider)
      .Field("mouseSensitivitySlider", &M::mouseSensitivitySlider)
      .Field("mainMenuPanel", &M::mainMenuPanel)
      .Field("selectionPanel", &M::selectionPanel)
      .Field("mapSelectionPanel", &M::mapSelectionPanel)
      .Field("optionPanel", &M::optionPanel)
      .Field("creditsPanel", &M::creditsPanel)
      .Field("exitPanel", &M::exitPanel)
      .Operation("OnPlayButton", &M::OnPlayButton)
      .Operation("OnOptionButton", &M::OnOptionButton)
      .Operation("OnCreditsButton", &M::OnCreditsButton)
      .Operation("OnExitButton", &M::OnExitButton)
      .Operation("OnYesButton", &M::OnYesButton)
      .Operation("OnNoButton", &M::OnNoButton)
      .Operation("OnCreditsBackButton", &M::OnCreditsBackButton)
      .Operation("OnSetQuality", &M::OnSetQuality)
      .Operation("OnSoundButton", &M::OnSoundButton)
      .Operation("OnMouseSensitivitySlider", &M::OnMouseSensitivitySlider)
      .Operation("unlockmission", &M::unlockmission)
      .Operation("OnRateButton", &M::OnRateButton)
      .Operation("OnShareButton", &M::OnShareButton)
      .Operation("OnMoreButton", &M::OnMoreButton);
}

// Returns nothing, unlike the helpers for the main menu and the weapons, because both types are
// complete here and get no later entries.
void RegisterMapAndLevelManagers(engine::TypeRegistry& registry) {
  // EnablePanel and the private LoadAsynchronously get no name; they are reached through
  // OnBackButton and OnMapSelect.
  registry.Register<MapManager>("MapManager")
      .Field("mapContentPanel", &MapManager::mapContentPanel)
      .Field("weaponSelectionPanel", &MapManager::weaponSelectionPanel)
      .Field("mapSelectionPanel", &MapManager::mapSelectionPanel)
      .Field("loadingPanel", &MapManager::loadingPanel)
      .Field("loadingBar", &MapManager::loadingBar)
      .Operation("InitMap", &MapManager::InitMap)
      .Operation("OnMapSelect", &MapManager::OnMapSelect)
      .Operation("OnBackButton", &MapManager::OnBackButton);
  // description and selectedMissionImage are lists of handles, not single ones. OnLevelSelect uses
  // one index for both, so their entries must follow the order of the mission panel's children.
  // The private LoadAsynchronously is left out and runs through OnStartButton.
  registry.Register<LevelManager>("LevelManager")
      .Field("levelSelectionPanel", &LevelManager::levelSelectionPanel)
      .Field("description", &LevelManager::description)
      .Field("selectedMissionImage", &LevelManager::selectedMissionImage)
      .Field("selectButton", &LevelManager::selectButton)
      .Field("loadingPanel", &LevelManager::loadingPanel)
      .Field("loadingSlider", &LevelManager::loadingSlider)
      .Operation("InitLevelButton", &LevelManager::InitLevelButton)
      .Operation("OnLevelSelect", &LevelManager::OnLevelSelect)
      .Operation("OnStartButton", &LevelManager::OnStartButton)
      .Operation("OnBackButton", &LevelManager::OnBackButton)
      .Operation("DisableAllDescriptions", &LevelManager::DisableAllDescriptions)
      .Operation("DisableAllSelectedMissionImages", &LevelManager::DisableAllSelectedMissionImages);
}

// Hands back the builder because the weaponCost property is still to be added by
// RegisterMenuTypes.
engine::TypeBuilder<WeaponManager> RegisterWeaponManager(engine::TypeRegistry& registry) {
  using W = WeaponManager;
  return registry.Register<W>("WeaponManager")
      .Field("weaponContentPanel", &W::weaponContentPanel)
      .Field("weaponImagePanel", &W::weaponImagePanel)
      .Field("goldText", &W::goldText)
      .Field("costText", &W::costText)
      .Field("statusText", &W::statusText)
      .Field("purchaseButton", &W::purchaseButton)
      .Field("lockImage", &W::lockImage)
      .Field("equippedImage", &W::equippedImage)
      .Operation("InitWeapon", &W::InitWeapon)
      .Operation("OnWeaponSelect", &W::OnWeaponSelect)
      .Operation("OnPurchaseButton", &W::OnPurchaseButton)
      .Operation("OnPlusButton", &W::OnPlusButton)
      .Operation("OnBackButton", &W::OnBackButton)
      .Operation("HideAllWeaponImagePanel", &W::HideAllWeaponImagePanel);
}

void RegisterSelectionPanelManager(engine::TypeRegistry& registry) {
  using S = SelectionPanelManager;
  // The strings repeat the member names exactly, including the capital T inside unTappedInventory
  // and unTappedMission; a name looked up in another spelling would not match the registered text.
  registry.Register<S>("SelectionPanelManager")
      .Field("weaponSelectionPanel", &S::weaponSelectionPanel)
      .Field("mapSelectionPanel", &S::mapSelectionPanel)
      .Field("mainMenuPanel", &S::mainMenuPanel)
      .Field("inventoryButtonImage", &S::inventoryButtonImage)
      .Field("missionButtonImage", &S::missionButtonImage)
      .Field("tappedInventoryImage", &S::tappedInventoryImage)
      .Field("unTappedInventory", &S::unTappedInventory)
      .Field("tappedMissionImage", &S::tappedMissionImage)
      .Field("unTappedMission", &S::unTappedMission)
      .Operation("OnWeaponSelection", &S::OnWeaponSelection)
      .Operation("OnMissionSelection", &S::OnMissionSelection)
      .Operation("OnPlusButton", &S::OnPlusButton)
      .Operation("OnBackButton", &S::OnBackButton);
}

}  // namespace

// The one function here with outside linkage; the helpers sit in the unnamed namespace, so a new
// menu type has to be registered from this body or from a helper it calls.
void RegisterMenuTypes(engine::TypeRegistry& registry) {
  // _audio and OnMusicButtonControl are private. MainMenuManager names this function as a friend,
  // which covers the lambda inside it but not the helper, so these two entries must stay here. The
  // name OnMusicButton is bound to OnMusicButtonControl because the class has two overloads of
  // OnMusicButton; the text form tells a volume from a marker path and calls the right one.
  RegisterMainMenuManager(registry)
      .Property("_audio", [](const MainMenuManager& m) { return engine::ComponentPathText(m._audio.get()); })
      .Operation("OnMusicButton", &MainMenuManager::OnMusicButtonControl);
  RegisterMapAndLevelManagers(registry);
  // Offers the costs as text made anew at each read, so it follows the current contents of
  // weaponCost. The lambda takes the manager as const and cannot change the costs.
  RegisterWeaponManager(registry).Property("weaponCost", [](const WeaponManager& w) {
    std::string out = "[";
    // The separator goes in front of each entry but the first: whole-number costs 100 and 250 give
    // "[100, 250]", and an empty list gives "[]".
    for (size_t i = 0; i < w.weaponCost.size(); ++i) out += (i ? ", " : "") + std::to_string(w.weaponCost[i]);
    return out + "]";
  });
  RegisterSelectionPanelManager(registry);
}
