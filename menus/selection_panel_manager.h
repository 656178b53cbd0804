// The selection panel that Play opens: two tabs, the inventory (the weapon shop) and the missions (map and
// mission lists), whose buttons swap between a tapped and an untapped picture. Each time the panel shows it
// offers the chest bonus; its plus control offers 500 gold for a reward video.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/sprite.h"

class SelectionPanelManager : public engine::Component {
 public:
  static constexpr int kBonusGold = 500;
  static constexpr char kChestText[] = "恭喜你获得500金钱";
  static constexpr char kRewardDialogText[] = "观看视频获得奖励";
  static constexpr float kChestDelay = 0.3f;

  engine::Handle<engine::GameObject> weaponSelectionPanel;  // the inventory tab's content
  engine::Handle<engine::GameObject> mapSelectionPanel;     // the missions tab's content
  engine::Handle<engine::GameObject> mainMenuPanel;         // hidden with the map panel by EnablePanel
  engine::Handle<engine::Image> inventoryButtonImage;
  engine::Handle<engine::Image> missionButtonImage;
  std::shared_ptr<engine::Sprite> tappedInventoryImage;
  std::shared_ptr<engine::Sprite> unTappedInventory;
  std::shared_ptr<engine::Sprite> tappedMissionImage;
  std::shared_ptr<engine::Sprite> unTappedMission;

  // The tabs play no click and ask for a native ad each time.
  void OnWeaponSelection();
  void OnMissionSelection();
  // Hides mapSelectionPanel and mainMenuPanel; shows `ActiveMenu`.
  void EnablePanel(const engine::Handle<engine::GameObject>& ActiveMenu);
  void OnPlusButton();
  void OnBackButton();

  void Start() override;
  // The chest bonus, each time the panel becomes active.
  void OnEnable() override;
};
