// The weapon shop of the inventory tab: weapons are the children of a content panel, each with a fixed
// price. Selecting one shows its picture and either its price, the purchase control and the lock, or the
// equipped marker; buying pays through the save manager, which records ownership. Weapon 0 is free and
// becomes owned whenever the shop starts. The balance is shown every frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/text.h"

namespace engine {
class TypeRegistry;
}
void RegisterMenuTypes(engine::TypeRegistry& registry);

class WeaponManager : public engine::Component {
 public:
  static constexpr char kPurchased[] = "Successfully Purchased!";
  static constexpr char kInsufficient[] = "Insufficient Cash!";

  engine::Handle<engine::GameObject> weaponContentPanel;  // child i is weapon i and carries a button
  std::vector<engine::Handle<engine::GameObject>> weaponImagePanel;  // picture i while weapon i is selected
  engine::Handle<engine::Text> goldText;
  engine::Handle<engine::Text> costText;    // empty when the selected weapon is owned
  engine::Handle<engine::Text> statusText;  // empty when idle
  engine::Handle<engine::GameObject> purchaseButton;
  engine::Handle<engine::GameObject> lockImage;
  engine::Handle<engine::GameObject> equippedImage;

  void InitWeapon();
  // Changes currentWeapon whether the weapon is owned or not.
  void OnWeaponSelect(int currentIndex);
  // Charges once: a second press finds the weapon owned and does nothing.
  void OnPurchaseButton();
  void OnPlusButton();  // 500 gold, not saved
  void OnBackButton();
  void HideAllWeaponImagePanel();

  void Start() override;
  void Update() override;

 private:
  friend void RegisterMenuTypes(engine::TypeRegistry& registry);

  // The message for 1.5 s of game time, then empty.
  engine::Routine ShowStatusText(std::string text);
  // Null for an index without a price (a scene error).
  const std::int32_t* PriceOf(int index) const;

  std::array<std::int32_t, 5> weaponCost{0, 500, 1000, 1500, 5000};
};
