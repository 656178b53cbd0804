// Selection tabs: tab switching and pictures, the chest bonus and the reward-video bonus.
#include "menus/selection_panel_manager.h"

#include "ads/ad_empty.h"
#include "ads/ad_module_manager.h"
#include "core/save_manager.h"
#include "menus/menu_services.h"

using Lumo::AdModule::AdModuleManager;

namespace {

// Only the image handle is checked: an empty `picture` is still assigned and replaces the current
// sprite.
void SetPicture(const engine::Handle<engine::Image>& image, const std::shared_ptr<engine::Sprite>& picture) {
  if (image) image->sprite = picture;
}

// Both bonuses are earned by watching or tapping, so they are saved as soon as they are paid.
void PayBonus() {
  // Without a save manager the bonus is dropped rather than kept for later.
  if (SaveManager* saves = menus::Saves()) {
    saves->AddGold(SelectionPanelManager::kBonusGold);
    saves->Save();
  }
}

}  // namespace

// Gives only the inventory button its picture; the mission button keeps the one from the scene
// until a tab is chosen.
void SelectionPanelManager::Start() { SetPicture(inventoryButtonImage, tappedInventoryImage); }

void SelectionPanelManager::OnEnable() {
  AdModuleManager& chest = AdModuleManager::Instance();
  // PayBonus is handed over as a callback, so enabling the panel pays nothing by itself. The
  // reward is set up before the chest is asked to show.
  chest.AddChestPanelReward(PayBonus, kChestText);
  chest.ShowChestPanel(kChestDelay);
}

void SelectionPanelManager::OnWeaponSelection() {
  EnablePanel(weaponSelectionPanel);
  SetPicture(inventoryButtonImage, tappedInventoryImage);
  SetPicture(missionButtonImage, unTappedMission);
  menus::AskNativeAd();
}

void SelectionPanelManager::OnMissionSelection() {
  EnablePanel(mapSelectionPanel);
  SetPicture(missionButtonImage, tappedMissionImage);
  SetPicture(inventoryButtonImage, unTappedInventory);
  menus::AskNativeAd();
}

void SelectionPanelManager::EnablePanel(const engine::Handle<engine::GameObject>& ActiveMenu) {
  menus::SwitchPanels({mapSelectionPanel, mainMenuPanel}, ActiveMenu);
}

// Pays nothing directly either: PayBonus goes along as the reward callback, and without an AdEmpty
// instance the press does nothing.
void SelectionPanelManager::OnPlusButton() {
  if (AdEmpty* facade = AdEmpty::Instance.get()) facade->ShowRewardPanel(kRewardDialogText, PayBonus);
}

void SelectionPanelManager::OnBackButton() {
  // Switches the map content on before the whole panel goes inactive, so it is already active the
  // next time the panel opens. The tab pictures are left as they are.
  EnablePanel(mapSelectionPanel);
  gameObject().SetActive(false);
}
